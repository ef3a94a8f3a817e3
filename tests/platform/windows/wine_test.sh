#!/usr/bin/env bash
# The Windows player for real, under wine without a display: the demo's Windows download
# (made by zemexport, unzipped into a folder whose name is not ASCII) plays 90 frames
# headless with the demo's events and gives the native build's screenshot byte for byte
# (under a name that is not ASCII either) and its log lines; a game that saves
# its settings every frame is killed in the middle of its saves again and again, and
# each next start reads the file back whole (and so does this script), old or new but
# never cut; a save that ends normally is read back by the next run; a line goes
# through the loopback network (Winsock); a script that never returns is stopped; and
# the Windows build's process probe, run from a folder whose name needs quoting, starts
# itself with arguments that need it too and reads them back whole.
# usage: wine_test.sh BUILD_DIR [WINDOWS_BUILD_DIR]    (exit 77 when it cannot run here,
#        unless ZEM_WINDOWS_TEST=1 asks for it, as CI does: then that fails)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="$(cd "$1" && pwd)"
windows_build="${2:-}"
me="windows test"
fail() { echo "$me: $*" >&2; exit 1; }
skip() {
    [ "${ZEM_WINDOWS_TEST:-0}" = 1 ] && fail "cannot run: $*"
    echo "$me: skipped: $*"
    exit 77
}

[ -f "$build/players/windows-x86_64/zem.exe" ] ||
    skip "no Windows player in $build/players (scripts/players --windows builds it)"
wine="$(command -v wine64 || true)"
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || skip "no wine64 (scripts/setup installs it)"
command -v unzip >/dev/null || skip "no unzip (scripts/setup installs it)"

# One wine prefix for the machine, in the user's cache, made once; wine quiet, without a
# display, and without offering to install its .NET and HTML engines.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zem"
mkdir -p "$cache"
export WINEPREFIX="$cache/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# wine turns the arguments and file names of a UTF-8 locale into the UTF-16 that Windows
# programs get.
export LC_ALL=C.UTF-8
{
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        rm -rf "$WINEPREFIX"
        "$wine" wineboot --init >"$cache/wineboot.log" 2>&1 ||
            fail "wine could not make its prefix: $(tail -n 5 "$cache/wineboot.log")"
        # The prefix's registry is written when its wine server ends.
        "$(dirname "$(readlink -f "$wine")")/wineserver" -w
    fi
} 9>"$cache/wineprefix.lock"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A game's Windows download, unzipped (into a folder whose name is not ASCII): prints
# the folder holding NAME.exe.
windows_download() {  # windows_download GAME_DIR NAME
    "$build/zemexport" "$1" --windows -o "$work/out" >/dev/null ||
        fail "zemexport made no Windows download of $1"
    unzip -q -o "$work/out/$2-windows-x86_64.zip" -d "$work/spiele-ü" ||
        fail "$2-windows-x86_64.zip does not unzip"
    echo "$work/spiele-ü/$2"
}
# Runs NAME.exe of FOLDER with ARGS in that folder, its output and errors without CRs.
play() {  # play FOLDER NAME ARGS...
    local folder="$1" name="$2"
    shift 2
    (cd "$folder" && "$wine" "$name.exe" "$@" </dev/null 2>&1) | tr -d '\r'
}

# The download holds the runtime under the game's name, its DLLs, the game and the
# libraries' licences.
demo="$(windows_download "$root/examples/demo" demo)"
for file in demo.exe libxmp.dll libsoxr.dll libsndfile-1.dll zem.dat zem.ini \
    licenses/libsdl2.copyright licenses/lzo2.copyright; do
    [ -f "$demo/$file" ] || fail "the demo's Windows download lacks $file"
done
[ ! -e "$demo/zem.exe" ] || fail "the demo's Windows download still holds zem.exe"

# The same frames as the native build, from the same download's files.
cp "$root/tests/web/demo-events.txt" "$demo/events.txt"
mkdir "$work/native"
cp "$demo/zem.dat" "$demo/zem.ini" "$work/native/"
"$build/zem" --headless --frames 90 --events "$demo/events.txt" --screenshot "$work/native.png" \
    --log "$work/native" >"$work/native.log" 2>&1 || fail "the native build did not play the demo"
play "$demo" demo --headless --frames 90 --events events.txt --screenshot "shot-ü.png" --log \
    >"$work/windows.log" || fail "demo.exe failed: $(tail -n 5 "$work/windows.log")"
[ -f "$demo/shot-ü.png" ] || fail "demo.exe wrote no shot-ü.png: $(tail -n 5 "$work/windows.log")"
cmp -s "$work/native.png" "$demo/shot-ü.png" || fail "demo.exe's screenshot differs from the native one"
diff "$work/native.log" "$work/windows.log" >"$work/log.diff" ||
    fail "demo.exe's log differs from the native one:
$(head -n 20 "$work/log.diff")"

# Whether the settings file holds one whole save: the number in every key, or "cut".
whole_save() {  # whole_save FILE
    awk -F= '/^k[0-9]+=/ { n++; v[n] = $2 } END {
        if (n != 200) { print "cut"; exit }
        for (i = 2; i <= n; i++) if (v[i] != v[1]) { print "cut"; exit }
        sub(/v+$/, "", v[1]); print v[1] }' "$1"
}

saving="$(windows_download "$here/saving" saving)"
save="$saving/userdata/save.zemff"
# Killed at a varying moment of its saves: after the Nth reported save, while it goes
# on saving.
last=none
for target in 3 11 1 7 24 5; do
    mkfifo "$work/errors"
    (cd "$saving" && exec "$wine" saving.exe --headless --frames 100000 --log </dev/null \
        2>"$work/errors") &
    pid=$!
    exec 3<"$work/errors"
    seen=0 found=""
    while [ "$seen" -lt "$target" ] && IFS= read -r line <&3; do
        line="${line%$'\r'}"
        case "$line" in
        "info: found "*) found="${line#info: found }" ;;
        "info: saved "*) seen="${line#info: saved }" ;;
        esac
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exec 3<&-
    rm -f "$work/errors"
    [ "$seen" -ge "$target" ] || fail "saving.exe ended before its save $target"
    # The game's folder can be written, so the saves are kept there.
    [ -f "$save" ] || fail "saving.exe kept its save elsewhere than in its folder, which it may write:
$(find "$WINEPREFIX/drive_c/users" -path '*zem*' -name save.zemff 2>/dev/null)"
    # What the last run left, as this run read it at its start.
    if [ "$last" = none ]; then
        [ "$found" = "none whole" ] || fail "saving.exe found \"$found\" before any save"
    else
        [ "${found% whole}" != "$found" ] || fail "saving.exe read back a cut file: \"$found\""
        [ "${found%%v*}" -ge "$last" ] || fail "saving.exe read back save ${found%%v*}, older than $last"
    fi
    on_disk="$(whole_save "$save")"
    [ "$on_disk" != cut ] || fail "the settings file was cut by a kill after save $seen"
    [ "$on_disk" -ge "$seen" ] || fail "the settings file holds save $on_disk, older than $seen"
    last="$on_disk"
done

# A run that ends by itself saves, and the next run reads that save.
play "$saving" saving --headless --frames 3 --log >"$work/ended.log" || fail "saving.exe failed"
grep -qx "info: socket ping" "$work/ended.log" ||
    fail "saving.exe's line did not come through the loopback network: $(grep socket "$work/ended.log")"
saved="$(sed -n 's/^info: saved //p' "$work/ended.log" | tail -n 1)"
[ -n "$saved" ] || fail "saving.exe saved nothing in 3 frames"
play "$saving" saving --headless --frames 2 --log >"$work/reloaded.log" || fail "saving.exe failed"
grep -qx "info: found ${saved}v* whole" "$work/reloaded.log" ||
    fail "saving.exe did not read back save $saved: $(grep 'found' "$work/reloaded.log")"

# A script that never returns is stopped on time, as on Linux.
runaway="$(windows_download "$here/runaway" runaway)"
status=0
play "$runaway" runaway --headless --frames 5 --frame-timeout 0.5 >"$work/runaway.log" || status=$?
grep -qx "zem: stopped: main.zem:4 ran for 0.5 s without returning" "$work/runaway.log" ||
    fail "runaway.exe was not stopped: $(tail -n 3 "$work/runaway.log")"
[ "$status" = 1 ] || fail "runaway.exe ended with $status, not 1"

# The process start: the probe starts itself from a folder whose name needs quoting.
probe="$windows_build/zem_process_probe.exe"
if [ -n "$windows_build" ] && [ -f "$probe" ]; then
    mkdir -p "$work/a folder & ü"
    cp "$probe" "$work/a folder & ü/probe.exe"
    play "$work/a folder & ü" probe >"$work/probe.log" ||
        fail "the process start did not pass its arguments whole: $(cat "$work/probe.log")"
elif [ "${ZEM_WINDOWS_TEST:-0}" = 1 ]; then
    fail "no process probe in ${windows_build:-the Windows build} (its build makes it)"
else
    echo "$me: no process probe in ${windows_build:-the Windows build}: the process start is not checked"
fi
echo "$me: the Windows downloads play under wine, as the native build does"
