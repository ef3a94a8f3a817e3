#!/usr/bin/env bash
# Assembles the Linux player every exported game's download shares: the runtime as
# lib/zem, every library it needs (at start or loaded on first use) that a minimal
# Debian or Ubuntu system lacks, found by soname, under lib/, the licence of each
# library's package (and of the ones linked into the runtime) under licenses/, and the
# icon. The folder is made beside OUT_DIR and moved into place whole. A LIBRARY given as
# a path is taken in place of this machine's library of its name, with the licence in
# the `copyright` file beside it (packaging/linux_sdl.sh builds such an SDL2).
# usage: linux_player.sh OUT_DIR RUNTIME ICON [SONAME | STATIC_ARCHIVE | LIBRARY]...
set -euo pipefail
out="$1" runtime="$2" icon="$3"
shift 3
fail() { echo "linux player: $*" >&2; exit 1; }
# ldconfig lives in the system folders, which a user's PATH may lack.
export PATH="$PATH:/usr/sbin:/sbin"

# Libraries every minimal Debian and Ubuntu system has: the C library's own, and those
# the package tools themselves load. Everything else goes into the bundle.
base=" linux-vdso.so.1 ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0
    librt.so.1 libresolv.so.2 libutil.so.1 libgcc_s.so.1 libstdc++.so.6 libz.so.1 libzstd.so.1
    liblzma.so.5 liblz4.so.1 libgcrypt.so.20 libgpg-error.so.0 libsystemd.so.0 libcap.so.2
    libffi.so.8 libmd.so.0 "
base="$(echo $base)"
base=" $base "

work="$out.tmp.$$"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lib" "$work/licenses"
# Without its symbol table: the download is smaller, the program the same.
strip -o "$work/lib/zem" "$runtime"
cp "$icon" "$work/icon.png"

# The files whose packages' licences go along, each under the names dpkg may know it by
# (as named, its target, and either under /usr), looked up at the end in one call.
licensed=()
licence() { licensed+=("$1"); }
candidates() {
    local real
    real="$(readlink -f "$1")"
    printf '%s\n' "$real" "$1" "/usr$real" "/usr$1"
}
copy_licences() {
    local -A owner=()
    local packages path file package
    while IFS= read -r line; do
        packages="${line%%: /*}" path="/${line#*: /}"
        owner[$path]="${packages%%[:,]*}"
    done < <(for file in "${licensed[@]}"; do candidates "$file"; done | sort -u |
        xargs -d '\n' dpkg -S 2>/dev/null || true)
    for file in "${licensed[@]}"; do
        package=""
        while IFS= read -r path; do
            [ -n "$package" ] || package="${owner[$path]:-}"
        done < <(candidates "$file")
        [ -n "$package" ] || fail "no package holds $file, so its licence is unknown"
        [ -f "/usr/share/doc/$package/copyright" ] || fail "$package has no copyright file"
        cp -L "/usr/share/doc/$package/copyright" "$work/licenses/$package.copyright"
    done
}

declare -A found=()
place() {  # place NAME PATH: the library at PATH goes into the bundle as NAME
    found[$1]="$2"
    cp -L "$2" "$work/lib/$1"
    chmod 644 "$work/lib/$1"
}
add_library() {
    local name="$1" path="$2"
    [[ "$base" == *" $name "* ]] && return 0
    [ -n "${found[$name]:-}" ] && return 0
    [ -f "$path" ] || fail "$name resolves to nothing"
    place "$name" "$path"
    licence "$path"
}
# Every library below a library, as the loader of this machine finds them.
add_dependencies() {
    local path="$1"
    while read -r name arrow target _; do
        [ "$arrow" = "=>" ] || continue
        [ "$target" != "not" ] || fail "$path needs $name, which this machine lacks"
        add_library "$name" "$target"
    done < <(ldd "$path")
}

# A library built for the player: it and what it needs at start, its licence beside it.
add_built_library() {
    local name
    name="$(basename "$1")"
    [ -f "$(dirname "$1")/copyright" ] || fail "$1 has no copyright file beside it"
    place "$name" "$1"
    cp "$(dirname "$1")/copyright" "$work/licenses/${name%%.so*}.copyright"
    add_dependencies "$1"
}

sonames=()
while read -r name; do sonames+=("$name"); done < <(readelf -d "$runtime" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
for word in "$@"; do
    case "$word" in
    *.a) licence "$word" ;;  # Linked into the runtime: only its licence goes along.
    */*) add_built_library "$word" ;;
    *) sonames+=("$word") ;;
    esac
done
for soname in "${sonames[@]}"; do
    [[ "$base" == *" $soname "* ]] && continue
    [ -n "${found[$soname]:-}" ] && continue
    # (awk reads to the end: leaving early would kill ldconfig with SIGPIPE.)
    path="$(ldconfig -p | awk -v n="$soname" '$1 == n && /x86-64/ && !p { p = $NF } END { print p }')"
    [ -n "$path" ] || fail "this machine has no $soname"
    add_library "$soname" "$path"
    add_dependencies "$path"
done

copy_licences
rm -rf "$out"
mv "$work" "$out"
