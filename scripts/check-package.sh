#!/usr/bin/env bash
# Checks a built Debian package of Ondulix (CI runs it after make package):
# its fields, that its Depends name the package of every library the programs
# load, its files, then unpacks it into a scratch root and runs the unpacked
# ondulix-render: its help and a small drawing, and the window program's help.
#   bash scripts/check-package.sh build-release/ondulix_VERSION_ARCH.deb
set -euo pipefail
deb=$1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
field() { dpkg-deb --field "$deb" "$1"; }

[[ $(field Package) == ondulix ]] || fail "Package is $(field Package)"
[[ $(field Section) == graphics ]] || fail "Section is $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
depends=$(field Depends)
echo "Depends: $depends"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
listing=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|')

expected=(
  /usr/bin/ondulix
  /usr/bin/ondulix-render
  /usr/share/applications/ondulix.desktop
  /usr/share/metainfo/example.ondulix.ondulix.metainfo.xml
  /usr/share/man/man1/ondulix-render.1.gz
  /usr/share/icons/hicolor/scalable/apps/ondulix.svg
)
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/ondulix.png"); done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$listing" || fail "$path is not in the package"
done
for size in "${sizes[@]}"; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/ondulix.png" | grep "PNG image data, $size x $size," >/dev/null ||
    fail "the ${size}x${size} icon is not a PNG of that size"
done

# Every shared library that the programs load must come from a package that
# Depends names: the list is derived from the programs, not kept by hand.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (:].*//' | sort -u)
for program in ondulix ondulix-render; do
  for library in $(objdump -p "$root/usr/bin/$program" | awk '$1 == "NEEDED" { print $2 }'); do
    # awk reads to the end: leaving early would break ldconfig's pipe.
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && path == "" { path = $NF } END { print path }')
    [[ -n "$path" ]] || { fail "$program needs $library, which is not installed"; continue; }
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null || true)
    owner=${owner%%:*}
    grep -qxF "$owner" <<<"$depends_names" || fail "$program needs $library from ${owner:-no package}, not in Depends"
  done
done

desktop-file-validate "$root/usr/share/applications/ondulix.desktop" || fail "desktop-file-validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

# The unpacked renderer runs from its installed place.
renderer=$root/usr/bin/ondulix-render
help=$("$renderer" --help) || fail "ondulix-render --help fails"
grep -q '^Utilisation : ondulix-render' <<<"$help" || fail "ondulix-render --help gives no usage"
"$renderer" julia --size 64x48 -o "$root/julia.png" || fail "ondulix-render julia"
file "$root/julia.png" | grep "PNG image data, 64 x 48," >/dev/null || fail "the drawing is not a 64 x 48 PNG"

# The unpacked window program answers --help without a display.
window_help=$("$root/usr/bin/ondulix" --help) || fail "ondulix --help fails"
grep -q '^Utilisation : ondulix \[IMAGE\]' <<<"$window_help" || fail "ondulix --help gives no usage"

[[ $status -eq 0 ]] && echo "The package $deb is sound."
exit $status
