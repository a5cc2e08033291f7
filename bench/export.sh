#!/usr/bin/env bash
# Measures the pictures drawn and written in bands, each run a process of its
# own:
# 1. ondulix-render on a 16384 x 12288 PNG of the default Mandelbrot region
#    (the window's 809 x 638 view at zoom 200, scaled by min(16384 / 809,
#    12288 / 638): zoom 3852,0376, offsets 0): wall and processor time, peak
#    memory. The goal: under 300 MB, where one bitmap alone takes 805 MB.
# 2. The same region at 8192 x 6144, which still fits one bitmap, drawn whole
#    then saved, against exported in bands, in alternate runs: the ratio of
#    the wall times of each pair. The goal: within 10 %.
#
#   bash bench/export.sh [BUILD_DIR] [PAIRS]    (default: build 3)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${2:-3}
render="$build/tools/ondulix-render"
compare="$build/bench/ondulix-export-compare"
[[ -x $render && -x $compare ]] || { echo "Construisez d'abord : make build" >&2; exit 2; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

measure() { # prints: wall s, processor s, peak MB
    /usr/bin/time -f '%e %U %S %M' -o "$folder/time" "$@" >/dev/null
    awk '{ printf "%.2f s, processeur %.2f s, %.0f Mo\n", $1, $2 + $3, $4 / 1024 }' "$folder/time"
}

echo "16384 x 12288, par bandes : $(measure "$render" mandelbrot --size 16384x12288 --zoom 3852,0376 \
    -o "$folder/big.png")"
rm -f "$folder/big.png"

for ((i = 1; i <= pairs; i++)); do
    whole=$(measure "$compare" whole 8192 6144 "$folder/whole.png")
    bands=$(measure "$compare" bands 8192 6144 "$folder/bands.png")
    cmp -s "$folder/whole.png" "$folder/bands.png" || { echo "Les deux images diffèrent" >&2; exit 1; }
    ratio=$(awk -v a="${bands%% s*}" -v b="${whole%% s*}" 'BEGIN { printf "%.3f", a / b }')
    echo "8192 x 6144 : entière $whole ; par bandes $bands ; rapport $ratio"
done
