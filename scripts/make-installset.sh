#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kalvora's installation set from the built programs and help: two disk folders,
# DISK1 and DISK2, with the script install.inf, the files compressed as SZDD (mscompress),
# the installer's help, three numbered pictures and the backdrop (ImageMagick), and Kalvora's
# starter lists as INI entries of the script.
#   make-installset.sh OUTDIR KALVORA3-BINARY HELP-PAGES-DIR INSTALLSET-SOURCE-DIR STARTER-SETTINGS
set -euo pipefail

out=$1 program=$2 pages=$3 source=$4 starter=$5
for tool in mscompress convert strip; do
    command -v "$tool" >/dev/null || { echo "make-installset: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

rm -rf "$out"
mkdir -p "$out/DISK1" "$out/DISK2" "$out/work/help"
work=$out/work
disk1=$out/DISK1 disk2=$out/DISK2

# Compresses FILE into DIR as NAME (default: the file's name with a trailing "_").
compress() {
    local file=$1 dir=$2 name=${3:-$(basename "$1")_}
    mscompress "$file"
    mv "${file}_" "$dir/$name"
}

# A picture of WIDTHxHEIGHT with a caption on a gradient, as an uncompressed 24-bit bitmap.
picture() {
    local file=$1 size=$2 colours=$3 points=$4 caption=$5
    convert -size "$size" "gradient:$colours" -font DejaVu-Sans-Bold -pointsize "$points" \
        -fill white -gravity center -annotate +0+0 "$caption" -type truecolor "BMP3:$file"
}

# The numbered copy entries: size, source, destination, description, overwrite mode, disk, options.
# Each source is [R]\FILE on the disk its label names, as on floppies: the window asks for the
# disk, and the unattended installer finds DISK2 beside DISK1.
entries=()
entry() { entries+=("$(printf '%s=(%s,%s,%s,%s,%s,%s,)%s' $((${#entries[@]} + 1)) "$@")"); }
size() { stat -c %s "$1"; }

strip -o "$work/KALVORA3" "$program"
entry "$(size "$work/KALVORA3")" '[R]\KALVORA3_' '[T]' 'Kalvora 3.0 program' 1 'Kalvora Disk 1' '{100}'
compress "$work/KALVORA3" "$disk1"

for page in "$pages"/*.html; do
    name=$(basename "$page")
    cp "$page" "$work/help/$name"
    entry "$(size "$page")" "[R]\\${name}_" '[T]\help\kalvora3' "Help: $name" 1 'Kalvora Disk 2' '{010}'
    compress "$work/help/$name" "$disk2"
done

# A few runs to try the searches and graphs on, each line as Kalvora writes it for its date, time
# and distance; an existing log is never replaced (mode 2).
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\r\n' \
    02-Oct-95 24:30 '  5.00 km' '(4:54 /km)' '( 12.24 kph)' '  3.11 mi' '(7:53 /mi)' '(  7.61 mph)' 'Park run, dry' \
    15-Oct-95 50:00 ' 10.00 km' '(5:00 /km)' '( 12.00 kph)' '  6.21 mi' '(8:03 /mi)' '(  7.46 mph)' 'River loop' \
    05-Nov-95 1:21:00 ' 15.00 km' '(5:24 /km)' '( 11.11 kph)' '  9.32 mi' '(8:41 /mi)' '(  6.90 mph)' 'Hills, rain' \
    26-Nov-95 1:52:00 ' 21.10 km' '(5:18 /km)' '( 11.30 kph)' ' 13.11 mi' '(8:33 /mi)' '(  7.02 mph)' 'Half marathon race' \
    >"$work/RUNLOG.TXT"
entry "$(size "$work/RUNLOG.TXT")" '[R]\RUNLOG.TXT_' '[T]' 'Sample running log' 2 'Kalvora Disk 2' '{001}'
compress "$work/RUNLOG.TXT" "$disk2"

# Help, pictures and script keep their names: the installer expands them by their content.
cp "$source/install.html" "$work/install.hlp"
compress "$work/install.hlp" "$disk1" install.hlp
captions=('Predictions for every distance' 'Keep a running log' 'Search and graph your runs')
for i in 1 2 3; do
    picture "$work/$i.bmp" 300x180 '#26a269-#1a5fb4' 18 "${captions[i - 1]}"
    compress "$work/$i.bmp" "$disk1" "$i.bmp"
done
# The backdrop is read in place, so it stays uncompressed; the script draws its caption.
convert -size 640x480 'gradient:#1a5fb4-#000000' -type truecolor "BMP3:$disk1/install.bmp"

# The script's [IniModifications]: an entry for every key of the starter settings, then the
# script's own entries ("=(...)" lines), all numbered in that order. An argument list has no
# quoting, so a starter value holding "," or ")" cannot be written.
script_with_starter() {
    awk -v starter="$starter" '
        function starter_entries(   line, section, key, value, n) {
            while ((getline line < starter) > 0) {
                sub(/\r$/, "", line)
                if (line ~ /^[ \t]*(;|$)/) continue
                if (line ~ /^\[/) { section = substr(line, 2, index(line, "]") - 2); continue }
                n = index(line, "=")
                key = substr(line, 1, n - 1); value = substr(line, n + 1)
                if ((section key value) ~ /[,()]/) {
                    print "make-installset: " starter ": " key " cannot be an INI entry (it holds , ( or ))" > "/dev/stderr"
                    exit 1
                }
                print ++number "=(KALVORA3.INI," section "," key "," value ")"
            }
        }
        /^\[/ { inIni = tolower($0) ~ /^\[inimodifications\]/; if (inIni) { print; starter_entries(); next } }
        inIni && /^=\(/ { print ++number $0; next }
        { print }
    ' "$source/install.inf.in"
}

{
    script_with_starter | sed 's/$/\r/'
    printf '%s\r\n' "${entries[@]}"
} >"$disk1/install.inf"
rm -rf "$work"
