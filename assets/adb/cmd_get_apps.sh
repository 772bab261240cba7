#!/bin/sh
# Lists the third-party apps of the attached Android phone into apps.txt beside this
# script, one package name per line.
#   $1 adb   $2 keep-list file   $3 (unused)   $4 mode ("0": third-party apps)
ADB=$1
DIR=$(dirname "$0")

state=$("$ADB" get-state 2>&1)
if [ "$state" != "device" ]; then
  echo "Không có thiết bị Android đã cho phép: $state" >&2
  exit 1
fi
echo "Đang đọc danh sách ứng dụng..."
if ! "$ADB" shell pm list packages -3 </dev/null | tr -d '\r' | sed -n 's/^package://p' > "$DIR/apps.txt.part"; then
  rm -f "$DIR/apps.txt.part"
  echo "Không đọc được danh sách ứng dụng" >&2
  exit 2
fi
mv "$DIR/apps.txt.part" "$DIR/apps.txt"
echo "Tìm thấy $(wc -l < "$DIR/apps.txt") ứng dụng"
echo "status:true"
