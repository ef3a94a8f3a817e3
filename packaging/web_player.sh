#!/usr/bin/env bash
# Assembles the web player every exported game's page shares: the page (index.html,
# zem-page.js), the WebAssembly runtime (zem.js, zem.wasm) and, under licenses/, the
# licence of each library source package compiled into it. The folder is made beside
# OUT_DIR and moved into place whole.
# usage: web_player.sh OUT_DIR WASM_BUILD_DIR PAGE_DIR LIBRARY_SOURCES_DIR
set -euo pipefail
out="$1" wasm="$2" page="$3" sources="$4"
work="$out.tmp.$$"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/licenses"
cp "$page/index.html" "$page/zem-page.js" "$wasm/zem.js" "$wasm/zem.wasm" "$work/"
for copyright in "$sources"/*/debian/copyright; do
    [ -f "$copyright" ] || continue
    name="$(basename "$(dirname "$(dirname "$copyright")")")"
    cp "$copyright" "$work/licenses/${name%-*}.copyright"  # Without the version.
done
rm -rf "$out"
mv "$work" "$out"
