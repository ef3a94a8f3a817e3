#!/usr/bin/env bash
# The source-line step of scripts/web-deps (scripts/lib/apt-sources.sh) against the ways
# a Debian machine lists its sources, each laid out in a temporary root: one-line
# entries only (as debootstrap and the installer write them), deb822 stanzas only (as
# container images do), both, and none at all. Each gives exactly the deb-src stanzas
# of the Debian archive's entries, and adding them changes nothing else, nor anything
# at all when apt's update fails.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../scripts/lib/apt-sources.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        echo "apt sources test: $1 differs; expected:" >&2
        echo "$2" >&2
        echo "--- actual:" >&2
        echo "$3" >&2
        failed=1
    fi
}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

one_line_entries='# deb cdrom:[Debian GNU/Linux 12 _Bookworm_ - Official amd64 DVD Binary-1]/ bookworm main
deb http://ftp.de.debian.org/debian/ bookworm main non-free-firmware
deb-src http://ftp.de.debian.org/debian/ bookworm-backports main
deb http://security.debian.org/debian-security bookworm-security main   # security
deb [signed-by=/usr/share/keyrings/vendor.gpg arch=amd64] https://vendor.example/apt stable main
deb [ arch=amd64 signed-by='"$keyring"' ] http://ftp.de.debian.org/debian/ bookworm-updates main'
deb822_stanzas='Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: '"$keyring"'

Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main
Enabled: no

Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm-proposed-updates
Components: main'
vendor_stanza='Types: deb
URIs: https://vendor.example/apt
Suites: stable
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 mQINBGQ...
 -----END PGP PUBLIC KEY BLOCK-----'

stanza() {  # stanza URI SUITE COMPONENTS [SIGNED_BY]
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$1" "$2" "$3"
    [ -z "${4:-}" ] || printf 'Signed-By: %s\n' "$4"
    echo
}

for layout in one-line deb822 both none; do
    root="$work/$layout"
    mkdir -p "$root/etc/apt/sources.list.d"
    printf 'ID=debian\nVERSION_CODENAME=bookworm\n' >"$root/etc/os-release"
    case "$layout" in
    one-line)
        echo "$one_line_entries" >"$root/etc/apt/sources.list"
        echo "deb http://deb.debian.org/debian bookworm-backports main" >"$root/etc/apt/sources.list.d/backports.list"
        expected="$(stanza http://ftp.de.debian.org/debian/ bookworm "main non-free-firmware"
            stanza http://security.debian.org/debian-security bookworm-security main
            stanza http://ftp.de.debian.org/debian/ bookworm-updates main "$keyring"
            stanza http://deb.debian.org/debian bookworm-backports main)"
        mirror=http://ftp.de.debian.org/debian/
        ;;
    deb822)
        echo "$deb822_stanzas" >"$root/etc/apt/sources.list.d/debian.sources"
        echo "$vendor_stanza" >"$root/etc/apt/sources.list.d/vendor.sources"
        echo "left by an earlier run" >"$root/$apt_sources_file"
        expected="$(stanza http://deb.debian.org/debian bookworm "main contrib" "$keyring"
            stanza http://deb.debian.org/debian bookworm-updates "main contrib" "$keyring")"
        mirror=http://deb.debian.org/debian
        ;;
    both)
        # The same entry in both forms gives one stanza.
        printf 'deb http://deb.debian.org/debian/ bookworm main\ndeb http://deb.debian.org/debian bookworm-updates main\n' \
            >"$root/etc/apt/sources.list"
        echo "$deb822_stanzas" >"$root/etc/apt/sources.list.d/debian.sources"
        expected="$(stanza http://deb.debian.org/debian/ bookworm main
            stanza http://deb.debian.org/debian bookworm-updates main)"
        mirror=http://deb.debian.org/debian/
        ;;
    none)
        printf 'ID=debian\nVERSION_CODENAME=trixie\n' >"$root/etc/os-release"
        echo "$vendor_stanza" >"$root/etc/apt/sources.list.d/vendor.sources"
        expected="$(stanza http://deb.debian.org/debian trixie main
            stanza http://deb.debian.org/debian trixie-updates main
            stanza http://deb.debian.org/debian-security trixie-security main)"
        mirror=http://deb.debian.org/debian
        ;;
    esac
    status=0
    stanzas="$(deb_src_stanzas "$root" 2>"$work/errors")" || status=$?
    check "$layout: the stanzas" "$expected" "$stanzas"
    check "$layout: what went wrong" "status 0" "status $status$(cat "$work/errors")"
    check "$layout: the mirror" "$mirror" "$(debian_mirror "$root")"

    # A failed update leaves every file as it was; a good one adds the stanzas alone.
    tree() { (cd "$root" && find . -type f -exec sha1sum {} + | sort -k2); }
    before="$(tree)"
    if enable_deb_src "$root" false; then
        check "$layout: a failed update" "enable_deb_src fails" "it succeeded"
    fi
    check "$layout: the files after a failed update" "$before" "$(tree)"
    enable_deb_src "$root" true || check "$layout: a good update" "enable_deb_src succeeds" "it failed"
    check "$layout: the files after a good update" \
        "$(printf '%s\n' "$before" | grep -vF " ./$apt_sources_file")" "$(tree | grep -vF " ./$apt_sources_file")"
    check "$layout: the file written" "$expected" "$(cat "$root/$apt_sources_file")"
done
[ "$failed" = 0 ] && echo "apt sources test: all four layouts give their source lines"
exit "$failed"
