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

# The size of the data partition in kB, from `df /data`. Android 7 and later (toybox)
# print 1K blocks; Android 6 and older (toolbox) print the size with a unit and one
# decimal ("24.6G"), which is turned into kB here. A long device name may stand on a
# line of its own, so the fields after the header are read as one row: the size is the
# second of them. Nothing when the answer holds no size.
data_kb() {
  awk '
    NR > 1 { for (i = 1; i <= NF; i++) f[++n] = $i }
    END {
      s = f[2]
      if (s !~ /^[0-9]+(\.[0-9]+)?[KkMmGgTt]?$/) exit
      unit = toupper(substr(s, length(s), 1))
      m = 1
      if (unit == "M") m = 1024
      else if (unit == "G") m = 1024 * 1024
      else if (unit == "T") m = 1024 * 1024 * 1024
      printf "%.0f\n", s * m
    }'
}

# The IMEI in the answer of `service call iphonesubinfo 1`, a dump of the reply parcel:
# hex words (four bytes each, printed as little-endian numbers) and beside them the
# bytes as text. The words are what counts: a status (0, or an exception such as a
# refusal "Requires READ_PHONE_STATE"), the length of the answer's text (ffffffff for
# none), then the text in UTF-16, two characters a word, the low half first. The IMEI is
# the first run of 14 to 16 digits of that text, so a dual-SIM answer gives the first
# slot's; a refusal, an empty answer or a text without such a run gives nothing.
imei_of() {
  awk '
    function hex(s,   i, n) {
      n = 0
      for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
      return n
    }
    function char(c) { return (c >= 48 && c <= 57) ? sprintf("%c", c) : "-" }
    {
      line = tolower($0)
      q = index(line, "\047")
      if (q) line = substr(line, 1, q - 1)
      sub(/^.*parcel\(/, "", line)
      n = split(line, f, /[ \t]+/)
      for (i = 1; i <= n; i++) if (length(f[i]) == 8 && f[i] ~ /^[0-9a-f]+$/) w[++count] = f[i]
    }
    END {
      if (count < 2 || w[1] != "00000000" || w[2] == "ffffffff") exit
      len = hex(w[2])
      text = ""
      for (k = 3; k <= count && length(text) < len; k++) {
        text = text char(hex(substr(w[k], 5, 4)))
        if (length(text) < len) text = text char(hex(substr(w[k], 1, 4)))
      }
      runs = split(text, r, /-+/)
      for (i = 1; i <= runs; i++)
        if (length(r[i]) >= 14 && length(r[i]) <= 16) { print r[i]; exit }
    }'
}

brand=$(prop ro.product.brand)
model=$(prop ro.product.model)
serial=$(prop ro.serialno)
region=$(prop ro.csc.country_code)
[ -z "$region" ] && region=$(prop ro.product.locale)
ram=$(kb MemTotal)
rom=$("$ADB" shell df /data 2>/dev/null | tr -d '\r' | data_kb)
imei=$("$ADB" shell service call iphonesubinfo 1 2>/dev/null | tr -d '\r' | imei_of)
health=$("$ADB" shell dumpsys battery 2>/dev/null | tr -d '\r' | awk -F': ' '/health/ {print $2; exit}')
# RAM is sold by its whole GB above what the kernel counts (3.6 GB of MemTotal is a 4 GB
# phone). Storage is sold as a power of two, and the data partition is well below it
# (a 32 GB phone has about 23 GB of it): the smallest of 8, 16, 32, ... GB that is not
# below the partition.
ram_gb=$(awk -v k="${ram%% *}" 'BEGIN { if (k > 0) printf "%d GB", int(k / 1024 / 1024 + 0.999) }')
rom_gb=$(awk -v k="$rom" 'BEGIN { if (k + 0 > 0) { g = 8; while (g * 1024 * 1024 < k + 0) g *= 2; printf "%d GB", g } }')

printf '{"Brand":"%s","ProductType":"%s","SerialNumber":"%s","RegionInfo":"%s","RamRounded":"%s","RomRounded":"%s","InternationalMobileEquipmentIdentity":"%s","ram":"%s","rom":"%s","battery_health":"%s","status":"ok","timestamp":"%s"}\n' \
  "$(esc "$brand")" "$(esc "$model")" "$(esc "$serial")" "$(esc "$region")" "$(esc "$ram_gb")" "$(esc "$rom_gb")" \
  "$(esc "$imei")" "$(esc "$ram")" "$(esc "$rom")" "$(esc "$health")" "$(date '+%Y-%m-%d %H:%M:%S')"
