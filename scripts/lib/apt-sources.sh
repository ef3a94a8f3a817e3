# Reading and extending a Debian machine's apt sources, sourced by the scripts. ROOT is
# the folder the machine's /etc sits in (/ for this one, a temporary root in the tests):
#   debian_entries ROOT    the Debian archive's `deb` entries, one a line: URI SUITE
#                          SIGNED_BY COMPONENT... (SIGNED_BY "-" when none is named)
#   deb_src_stanzas ROOT   `deb-src` stanzas (deb822) for those entries, or for the
#                          release's default mirror when the machine names none
#   debian_mirror ROOT     the mirror of the release's own suite
#   enable_deb_src ROOT UPDATE_COMMAND...  writes the stanzas into the file below and
#                          runs UPDATE_COMMAND; when that fails, the file is as before
# Entries come from etc/apt/sources.list, sources.list.d/*.list (one-line form) and
# sources.list.d/*.sources (deb822), whichever are there. Only entries of the Debian
# archive count: signed by Debian's archive keyring or by no key named; another
# vendor's repository may have no sources, and asking for them would fail apt's update.
# apt_sources_as_root (an array, e.g. (sudo)) prefixes the commands that write.

apt_sources_file=etc/apt/sources.list.d/zem-web-src.sources
apt_sources_as_root=()

# The release's code name, from ROOT/etc/os-release (bookworm when it names none).
debian_codename() {
    local name
    name="$(sed -n 's/^VERSION_CODENAME=//p' "$1/etc/os-release" 2>/dev/null | tr -d '"' | head -n1)"
    echo "${name:-bookworm}"
}

debian_entries() {
    local root="$1" files=() f
    [ -f "$root/etc/apt/sources.list" ] && files+=("$root/etc/apt/sources.list")
    for f in "$root"/etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && files+=("$f")
    done
    [ ${#files[@]} -eq 0 ] || awk '
        { sub(/#.*/, "") }
        $1 != "deb" { next }
        {
            signed = "-"; i = 2
            if ($2 ~ /^\[/) {  # Options, [ a=b c=d ] with or without inner spaces
                options = ""
                for (; i <= NF; i++) {
                    options = options " " $i
                    if ($i ~ /\]$/) { i++; break }
                }
                gsub(/[][]/, " ", options)
                n = split(options, parts, " ")
                for (j = 1; j <= n; j++)
                    if (parts[j] ~ /^signed-by=/) signed = substr(parts[j], 11)
            }
            if (NF < i + 2) next
            line = $i " " $(i + 1) " " signed
            for (j = i + 2; j <= NF; j++) line = line " " $j
            print line
        }' "${files[@]}" || return 1
    local stanzas=()
    for f in "$root"/etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$root/$apt_sources_file" ] && stanzas+=("$f")
    done
    [ ${#stanzas[@]} -eq 0 ] || awk '
        function flush(   u, s, nu, ns, us, ss, line) {
            if (types ~ /(^| )deb( |$)/ && enabled !~ /^(no|false)$/ && uris != "" && suites != "") {
                nu = split(uris, us, " "); ns = split(suites, ss, " ")
                for (u = 1; u <= nu; u++)
                    for (s = 1; s <= ns; s++) {
                        line = us[u] " " ss[s] " " (signed == "" ? "-" : signed)
                        if (components != "") line = line " " components
                        print line
                    }
            }
            types = uris = suites = components = signed = enabled = ""; field = ""
        }
        FNR == 1 { flush() }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ {  # A continuation line: part of the field before (an inline key, say)
            if (field == "signed-by") signed = "(inline key)"
            next
        }
        {
            field = tolower(substr($0, 1, index($0, ":") - 1))
            value = substr($0, index($0, ":") + 1)
            gsub(/^[ \t]+|[ \t]+$/, "", value); gsub(/[ \t]+/, " ", value)
            if (field == "types") types = value
            else if (field == "uris") uris = value
            else if (field == "suites") suites = value
            else if (field == "components") components = value
            else if (field == "signed-by") signed = value
            else if (field == "enabled") enabled = tolower(value)
        }
        END { flush() }' "${stanzas[@]}"
}

# Only the Debian archive's entries, each once (the same entry in both forms is one).
debian_archive_entries() {
    local entries
    entries="$(debian_entries "$1")" || return 1
    awk '{ key = $1; sub(/\/+$/, "", key); key = key " " $2 }
        ($3 == "-" || $3 ~ /debian-archive-keyring/) && !seen[key]++' <<<"$entries"
}

deb_src_stanzas() {
    local root="$1" entries codename
    entries="$(debian_archive_entries "$root")" || return 1
    if [ -z "$entries" ]; then
        codename="$(debian_codename "$root")"
        entries="http://deb.debian.org/debian $codename - main
http://deb.debian.org/debian $codename-updates - main
http://deb.debian.org/debian-security $codename-security - main"
    fi
    awk '{
        printf "Types: deb-src\nURIs: %s\nSuites: %s\n", $1, $2
        if (NF >= 4) {
            printf "Components:"
            for (i = 4; i <= NF; i++) printf " %s", $i
            printf "\n"
        }
        if ($3 != "-") printf "Signed-By: %s\n", $3
        printf "\n"
    }' <<<"$entries"
}

debian_mirror() {
    local root="$1" codename mirror
    codename="$(debian_codename "$root")"
    mirror="$(debian_archive_entries "$root" | awk -v s="$codename" '$2 == s { print $1; exit }')" || true
    echo "${mirror:-http://deb.debian.org/debian}"
}

enable_deb_src() {
    local root="${1%/}" tmp old=""
    shift
    local file="$root/$apt_sources_file"
    tmp="$(mktemp)"
    if ! deb_src_stanzas "$root/" >"$tmp"; then
        rm -f "$tmp"
        return 1
    fi
    if [ -f "$file" ]; then  # An earlier run's file comes back if this one fails.
        old="$(mktemp)"
        cp "$file" "$old"
    fi
    local status=0
    "${apt_sources_as_root[@]}" install -D -m 644 "$tmp" "$file" && "$@" || status=$?
    if [ "$status" != 0 ]; then
        if [ -n "$old" ]; then
            "${apt_sources_as_root[@]}" install -m 644 "$old" "$file"
        else
            "${apt_sources_as_root[@]}" rm -f "$file"
        fi
    fi
    rm -f "$tmp" ${old:+"$old"}
    return "$status"
}
