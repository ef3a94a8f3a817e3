#!/usr/bin/env bash
# The Linux download as a player gets it: zemexport makes the demo's bundle, which is
# unpacked into a fresh copy of a clean Debian root (clean_root.sh: no SDL, no other
# library the runtime needs), where every library of the bundle finds what it needs in
# the bundle or the root, and the launcher, run by a user who cannot write the folder,
# plays the demo headless with events to a screenshot byte-identical to the native
# build's, its settings kept under $XDG_DATA_HOME/zem/.
# Exits 77 (skipped) where no clean root can be had, saying why, and with --no-root
# after building the bundle (a sanitized build's runtime needs a /proc).
# usage: export_bundle_test.sh [--no-root] BUILD_DIR
set -euo pipefail
use_root=1
if [ "$1" = "--no-root" ]; then
    use_root=0
    shift
fi
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
source="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "export bundle test: $*" >&2; exit 1; }

"$build/zemexport" "$source/examples/demo" --linux -o "$work/out" >"$work/export.log" 2>&1 ||
    { cat "$work/export.log"; fail "zemexport failed"; }
bundle="$work/out/demo-linux-x86_64.tar.gz"
[ -f "$bundle" ] || fail "zemexport wrote no $bundle"
if [ "$use_root" = 0 ]; then
    echo "export bundle test: the bundle is made; skipped the clean root: a sanitized build's programs need /proc"
    exit 77
fi

# The native picture: the same game, frames and events.
events="$source/tests/web/demo-events.txt"
tar -C "$work" -xzf "$bundle" demo/zem.dat demo/zem.ini
"$build/zem" --headless --frames 90 --events "$events" --screenshot "$work/native.png" "$work/demo" \
    >"$work/native.log" 2>&1 || { cat "$work/native.log"; fail "the native build did not play the demo"; }

. "$here/clean_root_copy.sh"
take_clean_root "export bundle test" "the bundle is made"

in_root ldconfig -p | grep -q libSDL2 && fail "the clean root has SDL installed"
tar -C "$root/opt" -xzf "$bundle"
cp "$events" "$root/tmp/events.txt"
mkdir -p "$root/tmp/home"
chown 65534:65534 "$root/tmp/home"

# Every library the runtime loads, at start or on first use, and those they load.
for file in "$root"/opt/demo/lib/*; do
    name="/opt/demo/lib/${file##*/}"
    in_root env LD_LIBRARY_PATH=/opt/demo/lib ldd "$name" >"$work/ldd.txt" 2>&1 ||
        { cat "$work/ldd.txt"; fail "ldd cannot read $name"; }
    if grep -q "not found" "$work/ldd.txt"; then
        cat "$work/ldd.txt"
        fail "$name needs a library that neither the bundle nor a minimal root has"
    fi
done

as_user env XDG_DATA_HOME=/tmp/home/data /opt/demo/demo --headless --frames 90 \
    --events /tmp/events.txt --screenshot /tmp/home/shot.png >"$work/run.log" 2>&1 ||
    { cat "$work/run.log"; fail "the bundle's launcher did not play the demo"; }
cmp -s "$root/tmp/home/shot.png" "$work/native.png" ||
    fail "the bundle's screenshot differs from the native build's"
compgen -G "$root/tmp/home/data/zem/*/zem.ini" >/dev/null ||
    fail "the bundle kept its settings elsewhere than under \$XDG_DATA_HOME/zem/"
echo "export bundle test: the demo's bundle plays in a clean root"
