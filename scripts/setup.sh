#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages only) and builds everything into
# ./build. Safe to run again: installed packages and a warm build are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkgconf ccache
  qt6-base-dev qt6-image-formats-plugins qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev qt6-tools-dev qt6-l10n-tools
  libqt6sql6-sqlite libpoppler-qt6-dev libcurl4-openssl-dev libsodium-dev libsqlite3-dev
  nlohmann-json3-dev libbenchmark-dev libgtest-dev
  xvfb xauth xdotool x11-xserver-utils openbox fonts-roboto-unhinted poppler-utils openssl python3-aiosmtpd
  libcups2-dev qt6-connectivity-dev bluez
  adb fastboot android-sdk-platform-tools-common libimobiledevice-utils usbmuxd xdg-utils fonts-noto-color-emoji
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# A clone in another folder still hits the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Warnings fail the build only when asked (CI sets POS_WARNINGS_AS_ERRORS=ON). The value
# is given at every run, so a build folder made without it follows it too, and a later
# run without it keeps warnings as warnings again.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOS_WARNINGS_AS_ERRORS="${POS_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
ninja -C build
