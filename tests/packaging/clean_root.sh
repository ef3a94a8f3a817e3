#!/usr/bin/env bash
# A clean Debian root of this machine's release (debootstrap minbase, apt's package lists
# read), kept as a tarball in ${XDG_CACHE_HOME:-~/.cache}/zem/clean-root/ and built
# only the first time, for tests that install a package the way a user's machine would.
#   clean_root.sh tarball             the tarball's path, built first when missing
#   clean_root.sh unpack              a fresh copy of it (its folder's path), for the
#                                     caller to remove
#   clean_root.sh run ROOT CMD...     CMD as root in the unpacked ROOT
#   clean_root.sh run-user ROOT CMD...  CMD as nobody there, HOME=/tmp/home
# Where no clean root can be had (not root, no chroot, no debootstrap, no mirror), it
# says why on stdout and exits 77. The build prints one line on stderr. Copies go
# beside the tarball, not to /tmp, which may be mounted without devices or programs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../scripts/lib/apt-sources.sh"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zem/clean-root"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

# Commands in ROOT get none of the caller's environment. Nothing is mounted there:
# installing packages and running the programs need neither /proc nor more of /dev than
# the root's own nodes, and so it works inside a chroot too.
run_in() {
    local user="$1" root="$2"
    shift 2
    chroot ${user:+"$user"} "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home \
        LANG=C.UTF-8 "$@"
}

skip() {
    echo "skipped: $*"
    exit 77
}

usable() {
    [ "$(id -u)" -eq 0 ] || skip "a clean root needs root (debootstrap, chroot); as root, run the test again"
    grep -qx 'ID=debian' /etc/os-release 2>/dev/null || skip "not a Debian machine"
    command -v debootstrap >/dev/null || skip "debootstrap is not installed (scripts/setup installs it)"
    [ -f "$keyring" ] || skip "Debian's archive keyring is not installed (scripts/setup installs it)"
    chroot / true 2>/dev/null || skip "this machine allows no chroot"
}

tarball() {
    usable
    local codename arch file
    codename="$(debian_codename /)"
    arch="$(dpkg --print-architecture)"
    # The name carries how the root is made, so a change of recipe makes a new one.
    file="$cache/debian-$codename-$arch-minbase-1.tar"
    mkdir -p "$cache"
    if [ ! -f "$file" ]; then
        exec 9>"$cache/lock"
        flock 9  # One build at a time; a second caller waits and then finds it made.
        if [ ! -f "$file" ]; then
            local mirror work
            mirror="$(debian_mirror /)"
            work="$(mktemp -d "$cache/build.XXXXXX")"
            echo "clean root: building a minimal Debian $codename in $cache (first time only, a few minutes)" >&2
            # Named, the keyring must check the release: without it debootstrap would
            # go on unchecked.
            if ! debootstrap --variant=minbase --arch="$arch" --keyring="$keyring" \
                "$codename" "$work/root" "$mirror" \
                >"$work/log" 2>&1; then
                if grep -q "Failed getting release file" "$work/log"; then
                    rm -rf "$work"
                    skip "cannot reach $mirror"
                fi
                tail -n 20 "$work/log" >&2
                rm -rf "$work"
                echo "clean root: debootstrap failed" >&2
                exit 1
            fi
            if ! run_in "" "$work/root" apt-get update -qq >"$work/log" 2>&1; then
                cat "$work/log" >&2
                rm -rf "$work"
                echo "clean root: apt-get update failed in the new root" >&2
                exit 1
            fi
            run_in "" "$work/root" apt-get clean
            tar -C "$work/root" --numeric-owner -cf "$work/root.tar" .
            mv "$work/root.tar" "$file"
            rm -rf "$work"
        fi
        exec 9>&-
    fi
    echo "$file"
}

unpack() {
    local file copies root status=0
    # A skip's reason comes back as the output: it goes on to the caller.
    file="$(tarball)" || status=$?
    if [ "$status" != 0 ]; then
        echo "$file"
        exit "$status"
    fi
    copies="$cache/roots"
    mkdir -p "$copies"
    # Copies a killed run left behind go after a day.
    find "$copies" -mindepth 1 -maxdepth 1 -mmin +1440 -exec rm -rf {} +
    root="$(mktemp -d "$copies/root.XXXXXX")"
    tar -C "$root" -xf "$file" || { rm -rf "$root"; exit 1; }
    if ! run_in "" "$root" sh -c ': >/dev/null' 2>/dev/null; then
        rm -rf "$root"
        echo "clean root: the root's devices do not work in $copies (a file system mounted nodev?)" >&2
        exit 1
    fi
    echo "$root"
}

case "${1:-}" in
tarball) tarball ;;
unpack) unpack ;;
run)
    shift
    run_in "" "$@"
    ;;
run-user)
    shift
    run_in --userspec=65534:65534 "$@"
    ;;
*)
    echo "usage: clean_root.sh tarball | run ROOT CMD... | run-user ROOT CMD..." >&2
    exit 2
    ;;
esac
