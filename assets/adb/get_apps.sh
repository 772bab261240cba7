#!/bin/sh
# Lists the attached phone's third-party apps that are not on keep_list.txt into
# apps_con_lai.txt beside this script. Ends with "status:true" when it worked.
DIR=$(dirname "$0")
ADB="$DIR/adb"
if [ "$("$ADB" get-state 2>/dev/null)" != "device" ]; then
  echo "status:false"
  exit 0
fi
"$ADB" shell pm list packages -3 </dev/null | tr -d '\r' | sed -n 's/^package://p' \
  | grep -vxF -f "$DIR/keep_list.txt" > "$DIR/apps_con_lai.txt.part" || true
mv "$DIR/apps_con_lai.txt.part" "$DIR/apps_con_lai.txt"
echo "status:true"
