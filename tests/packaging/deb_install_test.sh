#!/usr/bin/env bash
# Builds the .deb with cpack and checks it as a user's machine gets it: what it holds,
# that it depends on every library the programs load (SONAMEs: those the runtime loads
# only on first use), and then, installed with apt into a fresh copy of a clean Debian
# root (clean_root.sh) so that only its declared dependencies arrive, that the installed
# zem starts, plays the installed demo headless and a game packed there by zempack, and
# that zemexport makes the demo's downloads there.
# Exits 77 (skipped) where the tools or a clean root cannot be had, saying why, and
# after the first checks with --no-root (a sanitized build: its programs need a /proc,
# which the clean root has not).
# usage: deb_install_test.sh [--no-root] BUILD_DIR [SONAME...]
set -euo pipefail
# ldconfig and dpkg's tools live in the system folders, which a user's PATH may lack.
export PATH="$PATH:/usr/sbin:/sbin"
use_root=1
if [ "$1" = "--no-root" ]; then
    use_root=0
    shift
fi
build="$(cd "$1" && pwd)"
shift
sonames=("$@")
here="$(cd "$(dirname "$0")" && pwd)"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "deb install test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/out/*.deb)"

# The package that holds a library this machine resolves SONAME to, if any does.
owner() {
    local path
    path="$(ldconfig -p | awk -v n="$1" '$1 == n { print $NF; exit }')"
    [ -n "$path" ] || return 0
    package="$(dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null || true)"
    echo "${package%%:*}"
}
names=" $(dpkg-deb -f "$deb" Depends | sed -E 's/ \([^)]*\)//g; s/,//g') "
needed=("${sonames[@]}")
for program in zem zempack zemdoc zemexport; do
    mapfile -t -O "${#needed[@]}" needed < <(readelf -d "$build/$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
done
for soname in "${needed[@]}"; do
    package="$(owner "$soname")"
    [ -n "$package" ] || continue  # A library no package owns cannot be depended on.
    [[ "$names" == *" $package "* ]] || fail "Depends lacks $package for $soname:$names"
done

dpkg -x "$deb" "$work/files"
for file in usr/bin/zem usr/bin/zempack usr/bin/zemdoc usr/bin/zemexport \
    usr/share/zem/players/linux-x86_64/lib/zem usr/share/doc/zem/docs/guide.md usr/share/doc/zem/docs/zem.lua \
    usr/share/zem/demo/zem.dat usr/share/zem/demo/zem.ini usr/share/applications/zem.desktop \
    usr/share/icons/hicolor/64x64/apps/zem.png; do
    [ -e "$work/files/$file" ] || fail "the package lacks /$file"
done
grep -qx "Exec=/usr/bin/zem /usr/share/zem/demo" "$work/files/usr/share/applications/zem.desktop" ||
    fail "the desktop entry does not start the installed demo"

if [ "$use_root" = 0 ]; then
    echo "deb install test: the package's contents and dependencies are right; skipped the clean root: a sanitized build's programs need /proc"
    exit 77
fi
. "$here/clean_root_copy.sh"
take_clean_root "deb install test" "the package's contents and dependencies are right"
cached="$(dirname "$(dirname "$root")")/archives"
mkdir -p "$cached"

# apt installs the package and what it declares, nothing else: the packages fetched for
# earlier runs are kept beside the root and lent to each fresh copy.
cp "$deb" "$root/tmp/zem.deb"
find "$cached" -name '*.deb' -exec cp -t "$root/var/cache/apt/archives/" {} +
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends
    -o Dpkg::Options::=--force-unsafe-io /tmp/zem.deb)
if ! in_root "${install[@]}" >"$work/apt.log" 2>&1; then
    # The cached package lists may name versions the mirror no longer holds.
    in_root apt-get update -qq >>"$work/apt.log" 2>&1 && in_root "${install[@]}" >>"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log"; fail "apt could not install the package in a clean root"; }
fi
for file in "$root"/var/cache/apt/archives/*.deb; do
    [ -e "$cached/${file##*/}" ] || { cp "$file" "$cached/.${file##*/}.$$" && mv "$cached/.${file##*/}.$$" "$cached/${file##*/}"; }
done

# Every library the runtime may load is there now.
for soname in "${sonames[@]}"; do
    in_root ldconfig -p | awk -v n="$soname" '$1 == n { found = 1 } END { exit !found }' ||
        fail "the clean root lacks $soname after installing the package"
done
mkdir -p "$root/tmp/home"
chown 65534:65534 "$root/tmp/home"
as_user zem --version >"$work/version.txt" 2>&1 || { cat "$work/version.txt"; fail "zem --version failed"; }
grep -q "ZEM 0.240" "$work/version.txt" || fail "zem --version: $(cat "$work/version.txt")"
# The installed demo cannot be written, so the player's data goes to the home folder.
as_user zem --headless --frames 100 --screenshot /tmp/home/demo.png /usr/share/zem/demo \
    >"$work/demo.log" 2>&1 || { cat "$work/demo.log"; fail "the installed demo did not run"; }
[ -s "$root/tmp/home/demo.png" ] || fail "the installed demo showed nothing"
# (named after the game's title, or its folder's name and a hash of its path)
compgen -G "$root/tmp/home/.local/share/zem/*/zem.ini" >/dev/null ||
    fail "the installed demo kept its settings elsewhere than in the player's data folder"
# A game made there: its picture (the demo's screenshot) packed by zempack from a
# folder, and a script that reports the picture's size in a user data file.
as_user sh -c 'mkdir -p /tmp/home/src /tmp/home/game && cp /tmp/home/demo.png /tmp/home/src/shot.png &&
    printf "%s\n" "local i = loadimage(\"shot.png\")" "local f = openfile(\"size\", \"w\")" \
        "writefile(f, imagewidth(i) .. \"x\" .. imageheight(i))" "closefile(f)" >/tmp/home/src/main.zem &&
    zempack create /tmp/home/game/zem.dat /tmp/home/src && zempack list /tmp/home/game/zem.dat &&
    zem --headless --frames 2 /tmp/home/game' >"$work/game.log" 2>&1 ||
    { cat "$work/game.log"; fail "a game packed by the installed zempack did not run"; }
grep -q "shot" "$work/game.log" || { cat "$work/game.log"; fail "zempack list does not show the picture"; }
size="$(cat "$root/tmp/home/game/userdata/size.zemff" 2>/dev/null || true)"
[[ "$size" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || fail "the packed picture did not load (size \"$size\")"
# The installed zemexport makes the demo's downloads from the installed players alone,
# the Windows and web ones too when the package carries their players.
as_user sh -c 'cd /tmp/home && zemexport /usr/share/zem/demo -o out' >"$work/export.log" 2>&1 ||
    { cat "$work/export.log"; fail "the installed zemexport failed on the installed demo"; }
[ -s "$root/tmp/home/out/demo-linux-x86_64.tar.gz" ] || fail "the installed zemexport made no Linux download"
if [ -e "$work/files/usr/share/zem/players/web/zem.wasm" ]; then
    [ -s "$root/tmp/home/out/demo-web.zip" ] || fail "the installed zemexport made no web download"
fi
if [ -e "$work/files/usr/share/zem/players/windows-x86_64/zem.exe" ]; then
    [ -s "$root/tmp/home/out/demo-windows-x86_64.zip" ] || fail "the installed zemexport made no Windows download"
fi
echo "deb install test: $(basename "$deb") installs into a clean root and runs"
