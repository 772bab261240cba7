#!/bin/sh
# Carries out one device action on the attached Android phone.
#   $1 adb   $2 (unused)   $3 action key
# Prints "status:true" or "status:false" as its verdict; exit 0 on success.
ADB=$1
KEY=$3

state=$("$ADB" get-state 2>&1)
if [ "$state" != "device" ]; then
  echo "🔴 Không có thiết bị Android đã cho phép: $state" >&2
  echo "status:false"
  exit 1
fi

sh_() { "$ADB" shell "$@" </dev/null | tr -d '\r'; }
disable() {
  for pkg in "$@"; do
    if sh_ pm disable-user --user 0 "$pkg" | grep -q "disabled"; then echo "🟢 Đã chặn $pkg"; else echo "⚠️ Bỏ qua $pkg"; fi
  done
}

case "$KEY" in
  blockUpdateSamsung) disable com.wssyncmldm com.sec.android.soagent com.samsung.android.app.updatecenter ;;
  blockUpdateOppo) disable com.oppo.ota com.coloros.sau com.oplus.ota com.realme.ota ;;
  blockUpdateXiaomi) disable com.android.updater ;;
  blockUpdateAll)
    disable com.wssyncmldm com.sec.android.soagent com.samsung.android.app.updatecenter \
      com.oppo.ota com.coloros.sau com.oplus.ota com.realme.ota com.android.updater ;;
  recovery) "$ADB" reboot recovery && echo "▶️ Đang vào Recovery" ;;
  factory) sh_ am broadcast -a android.intent.action.FACTORY_RESET -p android >/dev/null && echo "▶️ Đã gửi lệnh Factory Reset" ;;
  reboot) "$ADB" reboot && echo "▶️ Đang khởi động lại" ;;
  googlePlayOff) disable com.android.vending ;;
  googlePlayOn) sh_ pm enable com.android.vending >/dev/null && echo "🟢 Đã bật CH Play" ;;
  disableDeveloperOptions)
    sh_ settings put global development_settings_enabled 0 && sh_ settings put global adb_enabled 0 \
      && echo "🟢 Đã tắt tùy chọn nhà phát triển" ;;
  *)
    echo "🔴 Thao tác không rõ: $KEY" >&2
    echo "status:false"
    exit 2
    ;;
esac
rc=$?
if [ $rc -eq 0 ]; then echo "status:true"; else echo "status:false"; fi
exit $rc
