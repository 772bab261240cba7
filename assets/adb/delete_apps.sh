#!/bin/sh
# Removes the apps of apps_con_lai.txt (beside this script) from the attached phone for
# the current user. Ends with "status:true" when it worked.
DIR=$(dirname "$0")
ADB="$DIR/adb"
if [ "$("$ADB" get-state 2>/dev/null)" != "device" ] || [ ! -f "$DIR/apps_con_lai.txt" ]; then
  echo "status:false"
  exit 0
fi
while IFS= read -r pkg || [ -n "$pkg" ]; do
  pkg=$(printf '%s' "$pkg" | tr -d '\r ')
  [ -n "$pkg" ] && "$ADB" shell pm uninstall --user 0 "$pkg" </dev/null
done < "$DIR/apps_con_lai.txt"
echo "status:true"
