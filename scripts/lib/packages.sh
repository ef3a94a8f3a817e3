# Installing Debian packages from the scripts, sourced by them:
#   install_packages WHO PACKAGE...
# installs the PACKAGEs not yet installed, saying so in one line headed by WHO (the
# script's name). apt's chatter is kept and shown only when it fails. Without root and
# without sudo it prints the exact command to run as root and fails. While another apt
# run (an unattended upgrade on a machine just booted, a second script) holds apt's
# locks, it waits for that run, up to ten minutes.

# The packages among the arguments that are not installed, one a line.
missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

# apt_wait LOG COMMAND...: runs an apt command, its output appended to LOG, again every
# five seconds while it fails only because apt's locks are held.
apt_wait() {
    local log="$1" tries=0
    shift
    while :; do
        if "$@" >"$log.try" 2>&1; then
            cat "$log.try" >>"$log"
            return 0
        fi
        cat "$log.try" >>"$log"
        grep -q "Could not get lock" "$log.try" || return 1
        tries=$((tries + 1))
        [ "$tries" -lt 120 ] || return 1
        sleep 5
    done
}

# Whether sudo may serve this user: without a password kept for them, or as a member of
# the sudo group; anyone else would be asked for a password in vain.
sudo_serves_user() {
    command -v sudo >/dev/null 2>&1 &&
        { sudo -n true 2>/dev/null || id -nG | tr ' ' '\n' | grep -qx 'sudo\|wheel\|admin'; }
}

install_packages() {
    local who="$1"
    shift
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    local root_command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    local sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! sudo_serves_user; then
            echo "$who: these packages are missing; as root, run:" >&2
            echo "  $root_command" >&2
            return 1
        fi
        sudo_cmd=(sudo)
    fi
    echo "$who: installing ${missing[*]}" >&2
    local log
    log="$(mktemp)"
    if ! { apt_wait "$log" "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
           apt_wait "$log" "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
               apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
        cat "$log" >&2
        rm -f "$log" "$log.try"
        echo "$who: installing failed; as root, run:" >&2
        echo "  $root_command" >&2
        return 1
    fi
    rm -f "$log" "$log.try"
}
