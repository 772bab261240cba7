#!/bin/sh
# Removes apps from the attached Android phone for the current user.
#   $1 adb   $2 list file (one package per line)   $3 (unused)
#   $4 action: "delete_apps_con_lai" removes the listed apps,
#              "delete_google_apps" removes the Google apps that can be removed.
ADB=$1
LIST=$2
ACTION=$4

state=$("$ADB" get-state 2>&1)
if [ "$state" != "device" ]; then
  echo "Không có thiết bị Android đã cho phép: $state" >&2
  exit 1
fi

remove() {
  if "$ADB" shell pm uninstall --user 0 "$1" </dev/null | tr -d '\r' | grep -q Success; then
    echo "Đã xóa $1"
  else
    echo "Không xóa được $1" >&2
    failed=$((failed + 1))
  fi
}

failed=0
case "$ACTION" in
  delete_apps_con_lai)
    if [ ! -f "$LIST" ]; then
      echo "Không có danh sách: $LIST" >&2
      exit 3
    fi
    while IFS= read -r pkg || [ -n "$pkg" ]; do
      pkg=$(printf '%s' "$pkg" | tr -d '\r' | tr -d ' ')
      [ -n "$pkg" ] && remove "$pkg"
    done < "$LIST"
    ;;
  delete_google_apps)
    for pkg in $("$ADB" shell pm list packages </dev/null | tr -d '\r' | sed -n 's/^package://p' \
        | grep -E '^com\.google\.android\.(youtube|apps\.(docs|photos|maps|magazines|tachyon|youtube\.music)|videos|music|talk|gm)$'); do
      remove "$pkg"
    done
    ;;
  *)
    echo "Thao tác không rõ: $ACTION" >&2
    exit 4
    ;;
esac
echo "Hoàn tất, lỗi: $failed"
echo "status:true"
