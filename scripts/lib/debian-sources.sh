# Fetching Debian source packages from the scripts that cross-build libraries, sourced
# by them (after packages.sh):
#   enable_source_lines WHO         adds deb-src lines for the configured suites if apt
#                                   has none, so `apt-get source` finds exactly the
#                                   release the machine runs
#   fetch_source WHO SRC_DIR NAME   unpacks source package NAME (with Debian's patches)
#                                   into SRC_DIR once and prints its folder
# WHO is the calling script's name, heading every line it prints.

enable_source_lines() {
    local who="$1"
    apt-get source --print-uris -qq lua5.1 >/dev/null 2>&1 && return 0
    local sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    local list=/etc/apt/sources.list.d/zem-src.sources f tmp log
    echo "$who: enabling Debian source lines" >&2
    tmp="$(mktemp)"
    for f in /etc/apt/sources.list.d/*.sources; do
        case "$f" in */zem-*src.sources) continue ;; esac
        # Debian's own deb822 stanzas (signed with its archive key), copied as deb-src.
        awk 'BEGIN { RS=""; ORS="\n\n" }
             /(^|\n)Types:[^\n]*(^| )deb( |\n|$)/ && /debian-archive-keyring/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
        # One-line entries without options, as deb-src stanzas.
        awk '/^deb [^[]/ { printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3;
                           for (i = 4; i <= NF; i++) printf " %s", $i; printf "\n\n" }' \
            /etc/apt/sources.list >>"$tmp"
    fi
    "${sudo_cmd[@]}" install -m 644 "$tmp" "$list"
    rm -f "$tmp"
    log="$(mktemp)"
    apt_wait "$log" "${sudo_cmd[@]}" apt-get update -qq || { cat "$log" >&2; return 1; }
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
