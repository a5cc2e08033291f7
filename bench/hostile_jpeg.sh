#!/usr/bin/env bash
# Times the loading of the hostile JPEG files, each in a process of its own:
# the small bombs of the fuzz corpus and the costliest files of 1 MiB that the
# limits let the decoder start on (written by make_hostile_jpegs --costliest).
# The goal: every one decodes or is refused within 3 s and 600 MB. Prints one
# line per file: processor time, wall time, peak memory, outcome; and exits 1
# when a file goes over. The machine being shared, the verdict goes by the
# processor time; the wall time is the same on a quiet machine.
#
#   bash bench/hostile_jpeg.sh [BUILD_DIR]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
load="$build/bench/ondulix-jpeg-load"
make="$build/fuzz/make_hostile_jpegs"
[[ -x $load && -x $make ]] || { echo "Construisez d'abord : make build" >&2; exit 2; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$make" --costliest "$folder"

over=0
for file in fuzz/corpus/jpeg/hostile-*.jpg "$folder"/costliest-*.jpg; do
    line=$("$load" "$file")
    IFS=$'\t' read -r cpu wall megabytes outcome <<<"$line"
    verdict=ok
    if awk -v s="${cpu% s}" -v m="${megabytes% Mo}" 'BEGIN { exit !(s > 3 || m > 600) }'; then
        verdict=TROP
        over=1
    fi
    printf '%-4s %8s %8s %8s  %-55s %s\n' "$verdict" "$cpu" "$wall" "$megabytes" "$(basename "$file")" "$outcome"
done
exit $over
