#!/usr/bin/env bash
# Assembles the Windows player every exported game's download shares: the runtime
# (zem.exe, built with cmake/mingw-w64-x86_64.cmake), the three LGPL libraries it loads as
# DLLs beside it, and under licenses/ the licence of each library source package built
# into either (Debian's copyright file, from the sources scripts/windows-deps unpacked).
# The folder is made beside OUT_DIR and moved into place whole.
# usage: windows_player.sh OUT_DIR RUNTIME_EXE DEPS_CACHE_DIR
set -euo pipefail
out="$1" runtime="$2" deps="$3"
fail() { echo "windows player: $*" >&2; exit 1; }

# What zem.exe and its DLLs are made of (the picture libraries of the archive tool are
# not among them).
sources=(lua5.1 luasocket lzo2 zlib libpng1.6 freetype libsdl2 libxmp libsoxr libogg libvorbis
    flac opus mpg123 lame libsndfile)
dlls=(libxmp.dll libsoxr.dll libsndfile-1.dll)

work="$out.tmp.$$"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/licenses"
cp "$runtime" "$work/zem.exe"
for dll in "${dlls[@]}"; do
    [ -f "$deps/prefix/bin/$dll" ] || fail "$deps/prefix/bin has no $dll (scripts/windows-deps builds it)"
    cp "$deps/prefix/bin/$dll" "$work/"
done
for name in "${sources[@]}"; do
    copyright=""
    for candidate in "$deps/src/$name"-*/debian/copyright; do
        [ -f "$candidate" ] && copyright="$candidate"
    done
    [ -n "$copyright" ] || fail "no unpacked source of $name in $deps/src, so its licence is unknown"
    cp "$copyright" "$work/licenses/$name.copyright"
done
chmod 644 "$work"/*.dll "$work"/licenses/*
chmod 755 "$work/zem.exe"
rm -rf "$out"
mv "$work" "$out"
