#!/bin/sh
# A console on the attached phone: shows the devices, then opens an adb shell.
DIR=$(dirname "$0")
"$DIR/adb" devices -l
"$DIR/adb" shell
echo "Nhấn Enter để đóng."
read -r _
