# Fetching Debian source packages from the scripts that cross-build libraries, sourced
# by them (after packages.sh):
#   enable_source_lines WHO         adds deb-src lines for the configured suites if apt
#                                   has none, so `apt-get source` finds exactly the
#                                   release the machine runs
#   fetch_source WHO SRC_DIR NAME   unpacks source package NAME (with Debian's patches)
#                                   into SRC_DIR once and prints its folder
# WHO is the calling script's name, heading every line it prints.

. "$(dirname "${BASH_SOURCE[0]}")/apt-sources.sh"

enable_source_lines() {
    local who="$1" log
    apt-get source --print-uris -qq lua5.1 >/dev/null 2>&1 && return 0
    [ "$(id -u)" -eq 0 ] || apt_sources_as_root=(sudo)
    if [ ${#apt_sources_as_root[@]} -gt 0 ] && ! sudo_serves_user; then
        echo "$who: apt needs source lines for Debian's packages; as root, run:" >&2
        echo "  $(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/web-deps --source-lines" >&2
        return 1
    fi
    echo "$who: adding Debian's source lines (/$apt_sources_file)" >&2
    log="$(mktemp)"
    # The one way the scripts add source lines: when apt's update fails with them, the
    # file goes again, leaving apt as it was.
    if ! enable_deb_src / apt_wait "$log" "${apt_sources_as_root[@]}" apt-get update -qq; then
        cat "$log" >&2
        rm -f "$log" "$log.try"
        return 1
    fi
    rm -f "$log" "$log.try"
}

# The folder in SRC_DIR that holds source package NAME, if one is unpacked.
unpacked_source() {
    find "$1" -maxdepth 1 -type d -name "$2-*" | head -n1
}

fetch_source() {
    local who="$1" src="$2" name="$3" dir version
    dir="$(unpacked_source "$src" "$name")"
    if [ -z "$dir" ]; then
        # The newest version first; when a mirror lacks its files (a security update's
        # sources, say), each older version the source lines offer in turn.
        if ! (cd "$src" && apt-get source -qq "$name" >/dev/null 2>&1); then
            for version in $(apt-cache showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' |
                             sort -u | sort -r -V); do
                (cd "$src" && apt-get source -qq "$name=$version" >/dev/null 2>&1) && break
            done
        fi
        dir="$(unpacked_source "$src" "$name")"
    fi
    [ -z "$dir" ] && dir="$(fetch_upstream_tarball "$who" "$src" "$name")"
    [ -n "$dir" ] || { echo "$who: cannot fetch the source of $name" >&2; return 1; }
    echo "$dir"
}

# When no version unpacks whole, the upstream tarball alone (without Debian's part and
# its patches), checked against the hash in apt's signed source index.
fetch_upstream_tarball() {
    local who="$1" src="$2" name="$3" uri file hash dir
    read -r uri file _ hash < <(apt-get source --print-uris -qq "$name" 2>/dev/null |
                                grep -E "\.orig\.tar\.[a-z0-9]+ " | head -n1) || return 0
    [ -n "$file" ] || return 0
    uri="${uri//\'/}"
    /usr/lib/apt/apt-helper -qq download-file "$uri" "$src/$file" "$hash" >/dev/null 2>&1 ||
        return 0
    dir="$src/$name-$(sed -e "s/^${name}_//" -e 's/\.orig\.tar\..*$//' <<<"$file")"
    mkdir -p "$dir"
    tar -xf "$src/$file" -C "$dir" --strip-components=1 || { rm -rf "$dir"; return 0; }
    echo "$who: only the upstream source of $name could be had; built without Debian's patches" >&2
    echo "$dir"
}
