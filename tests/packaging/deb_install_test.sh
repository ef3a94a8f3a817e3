#!/usr/bin/env bash
# Builds the .deb with cpack, unpacks it into a temporary root with dpkg -x, and runs
# what it installed: zem --version, and the demo game headless from its installed
# folder. Exits 77 (skipped) where cpack or the dpkg tools are missing.
# usage: deb_install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "deb install test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/out/*.deb)"
# Every shared library the runtime links comes from a package the .deb depends on.
names=" $(dpkg-deb -f "$deb" Depends | sed -E 's/ \([^)]*\)//g; s/,//g') "
for needed in $(readelf -d "$build/zem" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p'); do
    lib="$(ldd "$build/zem" | awk -v n="$needed" '$1 == n { print $3 }')"
    package="$(dpkg -S "$(readlink -f "$lib")" 2>/dev/null || dpkg -S "$lib" 2>/dev/null || true)"
    package="${package%%:*}"
    [ -n "$package" ] || continue  # A library no package owns cannot be depended on.
    [[ "$names" == *" $package "* ]] || fail "Depends lacks $package for $needed:$names"
done

dpkg -x "$deb" "$work/root"
for file in usr/bin/zem usr/bin/zempack usr/bin/zemdoc usr/share/doc/zem/guide.md usr/share/doc/zem/zem.lua \
    usr/share/zem/demo/zem.dat usr/share/zem/demo/zem.ini usr/share/applications/zem.desktop \
    usr/share/icons/hicolor/64x64/apps/zem.png; do
    [ -e "$work/root/$file" ] || fail "the package lacks /$file"
done
grep -qx "Exec=/usr/bin/zem /usr/share/zem/demo" "$work/root/usr/share/applications/zem.desktop" ||
    fail "the desktop entry does not start the installed demo"
"$work/root/usr/bin/zem" --version | grep -q "ZEM 0.240" || fail "zem --version"

# The installed demo, played headless from its own folder, with the player's data
# folder kept inside the temporary root.
HOME="$work/home" XDG_DATA_HOME="$work/data" "$work/root/usr/bin/zem" --headless --frames 90 \
    --screenshot "$work/demo.png" "$work/root/usr/share/zem/demo" 2>"$work/demo.log" ||
    { cat "$work/demo.log"; fail "the installed demo did not run"; }
[ -s "$work/demo.png" ] || fail "the installed demo showed nothing"
echo "deb install test: $(basename "$deb") installs and runs"
