# Sourced by the tests that run in a clean root (after setting $here, $work and fail):
# `take_clean_root TEST SO_FAR` sets $root to a fresh copy of it (clean_root.sh),
# removed with $work at exit, or ends the test skipped, saying SO_FAR and why none can
# be had. in_root and as_user run a command there as root and as nobody.
take_clean_root() {
    local status=0
    root="$("$here/clean_root.sh" unpack)" || status=$?
    if [ "$status" = 77 ]; then
        echo "$1: $2; $root"
        exit 77
    fi
    [ "$status" = 0 ] || fail "no clean root to work in"
    trap 'rm -rf "$work" "$root"' EXIT
}
in_root() { "$here/clean_root.sh" run "$root" "$@"; }
as_user() { "$here/clean_root.sh" run-user "$root" "$@"; }
