#!/bin/sh
# Reads the attached Android phone's properties and prints them as one JSON object
# (memory sizes in kB). Exit 0 on success; errors go to stderr.
ADB=${ADB:-adb}

if [ "$("$ADB" get-state 2>/dev/null)" != "device" ]; then
  echo "no authorised Android device" >&2
  exit 1
fi

prop() { "$ADB" shell getprop "$1" 2>/dev/null | tr -d '\r'; }
# JSON string body: backslashes and quotes escaped, control characters dropped.
esc() { printf '%s' "$1" | tr -d '\000-\037' | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g'; }
kb() { "$ADB" shell cat /proc/meminfo 2>/dev/null | tr -d '\r' | awk -v k="$1" '$1==k":" {print $2" "$3}'; }

brand=$(prop ro.product.brand)
model=$(prop ro.product.model)
serial=$(prop ro.serialno)
region=$(prop ro.csc.country_code)
[ -z "$region" ] && region=$(prop ro.product.locale)
ram=$(kb MemTotal)
rom=$("$ADB" shell df /data 2>/dev/null | tr -d '\r' | awk 'NR==2 {print $2}')
imei=$("$ADB" shell service call iphonesubinfo 1 2>/dev/null | tr -d '\r' | grep -o "'[^']*'" | tr -d "'. \n")
health=$("$ADB" shell dumpsys battery 2>/dev/null | tr -d '\r' | awk -F': ' '/health/ {print $2; exit}')
ram_gb=$(awk -v k="${ram%% *}" 'BEGIN { if (k > 0) printf "%d GB", int(k / 1024 / 1024 + 0.999) }')
rom_gb=$(awk -v k="$rom" 'BEGIN { if (k > 0) printf "%d GB", int(k / 1024 / 1024 + 0.999) }')

printf '{"Brand":"%s","ProductType":"%s","SerialNumber":"%s","RegionInfo":"%s","RamRounded":"%s","RomRounded":"%s","InternationalMobileEquipmentIdentity":"%s","ram":"%s","rom":"%s","battery_health":"%s","status":"ok","timestamp":"%s"}\n' \
  "$(esc "$brand")" "$(esc "$model")" "$(esc "$serial")" "$(esc "$region")" "$(esc "$ram_gb")" "$(esc "$rom_gb")" \
  "$(esc "$imei")" "$(esc "$ram")" "$(esc "$rom")" "$(esc "$health")" "$(date '+%Y-%m-%d %H:%M:%S')"
