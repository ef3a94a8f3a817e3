#!/usr/bin/env bash
# Builds the SDL2 the Linux player carries, from Debian's source package with Debian's
# options, except that SDL loads the display, sound and sample-rate libraries itself when
# it starts a driver, so the player needs none of them present to start and uses the
# player system's own (its X or Wayland client libraries, its sound server's client).
# Built once into CACHE_DIR (default build-linux/sdl of the source tree), where the
# player's build looks for CACHE_DIR/libSDL2-2.0.so.0:
#   packaging/linux_sdl.sh [CACHE_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/lib/packages.sh"  # (debian-sources.sh needs it)
. "$root/scripts/lib/debian-sources.sh"
who=packaging/linux_sdl.sh

cache="${1:-$root/build-linux/sdl}"
mkdir -p "$cache"
cache="$(cd "$cache" && pwd)"
[ -f "$cache/libSDL2-2.0.so.0" ] && exit 0

# The headers of every library Debian's SDL2 is built with, and the tools that unpack a
# source package.
"$root/scripts/setup"
enable_source_lines "$who"

src="$cache/src"
mkdir -p "$src"
dir="$(fetch_source "$who" "$src" libsdl2)"
build="$cache/build"
rm -rf "$build" && mkdir -p "$build"
echo "$who: building SDL2 for the Linux player (first time only)" >&2

# Debian's configure options (debian/rules) without its --disable-*-shared ones: the
# libraries behind those are opened when their driver starts, by their sonames.
options=(--disable-arts --disable-directx --disable-esd --disable-fusionsound --disable-jack
    --disable-joystick-mfi --disable-nas --disable-render-d3d --disable-rpath
    --disable-video-cocoa --disable-video-directfb --disable-video-metal
    --disable-video-opengles1 --disable-video-rpi --disable-video-vivante --disable-wasapi
    --disable-xinput --enable-alsa --enable-dbus --enable-fcitx --enable-hidapi
    --enable-hidapi-joystick --enable-ibus --enable-libsamplerate --enable-pulseaudio
    --enable-sndio --enable-video-kmsdrm --enable-video-opengl --enable-video-opengles
    --enable-video-opengles2 --enable-video-x11 --enable-libdecor --enable-libudev
    --enable-pipewire --enable-video-vulkan --enable-video-wayland
    --enable-alsa-shared --enable-kmsdrm-shared --enable-libsamplerate-shared
    --enable-pulseaudio-shared --enable-wayland-shared --enable-x11-shared
    --enable-pipewire-shared --enable-sndio-shared --disable-static
    ac_cv_header_libunwind_h=no)
jobs="$(nproc)"
[ "$jobs" -gt 4 ] && jobs=4
# Debian's compiler and linker flags, with its binding of every symbol at load.
flags=()
for flag in CPPFLAGS CFLAGS LDFLAGS; do
    flags+=("$flag=$(DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow dpkg-buildflags --get "$flag")")
done
log="$build.log"
if ! (cd "$build" && "$dir/configure" --prefix=/usr "${options[@]}" "${flags[@]}" &&
      make -j"$jobs") >"$log" 2>&1; then
    echo "$who: SDL2 failed to build; the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
fi

# Each library it opens itself is one it would otherwise have needed at start.
library="$build/build/.libs/libSDL2-2.0.so.0"
needed="$(readelf -d "$library" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p' | tr '\n' ' ')"
for name in $needed; do
    case "$name" in
    libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0 | librt.so.1) ;;
    *) echo "$who: the built SDL2 still needs $name at start" >&2; exit 1 ;;
    esac
done
strip --strip-unneeded -o "$cache/libSDL2-2.0.so.0.tmp" "$library"
cp "$dir/debian/copyright" "$cache/copyright"
mv "$cache/libSDL2-2.0.so.0.tmp" "$cache/libSDL2-2.0.so.0"
