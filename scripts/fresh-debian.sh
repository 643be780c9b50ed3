#!/usr/bin/env bash
# Tries both set-up commands of the README the way a new player meets
# them: each in a freshly bootstrapped Debian 12 root of its own, as root,
# with this checkout's committed state cloned in.
#   ./play.sh  the game's window must appear on an Xvfb display of this
#              machine; it is then closed and the game must end well
#   ./test.sh  every build and test must pass
# Needs root and the Debian mirror; takes minutes. Not part of ./test.sh.
#
# usage: scripts/fresh-debian.sh [play] [test]     (both when none given)
# KEEP=1 keeps the roots and logs in the work directory it prints.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(git -C "$here/.." rev-parse --show-toplevel) || exit 1

commands=("$@")
((${#commands[@]})) || commands=(play test)
for c in "${commands[@]}"; do
    [[ $c == play || $c == test ]] || { echo "usage: $0 [play] [test]" >&2; exit 2; }
done
[[ $(id -u) -eq 0 ]] || { echo "$0: run this as root (it bootstraps and enters roots)" >&2; exit 2; }
if [[ -n $(git -C "$repo" status --porcelain --untracked-files=no) ]]; then
    echo "note: uncommitted changes are not part of the check" >&2
fi

# What this machine needs: mmdebstrap for the roots, an X server with a
# window manager to show the game of ./play.sh.
need=()
command -v mmdebstrap >/dev/null || need+=(mmdebstrap)
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool wmctrl:wmctrl xdpyinfo:x11-utils; do
    command -v "${tool%%:*}" >/dev/null || need+=("${tool#*:}")
done
if ((${#need[@]})); then
    echo "Installing on this machine: ${need[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null ||
        { echo "$0: cannot install ${need[*]}" >&2; exit 1; }
fi

# The host's X server and window manager, from the end-to-end helpers.
# shellcheck source=tests/e2e/lib.sh
source "$repo/tests/e2e/lib.sh" "" ""

work=$(mktemp -d /var/tmp/vorendal-fresh.XXXXXX)
cleanup() {
    e2e_stop
    local root
    for root in "$work"/root-*; do
        [[ -d $root ]] || continue
        # The mounts lived in their own namespace; make sure none is left.
        if grep -q " $root/" /proc/self/mounts; then
            echo "$0: something is still mounted under $root; left in place" >&2
            continue
        fi
        [[ -n ${KEEP:-} ]] || rm -rf --one-file-system "$root"
    done
    [[ -n ${KEEP:-} ]] || rm -rf --one-file-system "$work"
}
trap cleanup EXIT

log() { echo "fresh-debian: $*"; }

# make_root NAME: a fresh Debian 12 root with the repository cloned in at
# /root/vorendal. Prints its path.
make_root() {
    local root=$work/root-$1
    mmdebstrap --quiet --variant=apt bookworm "$root" >"$work/$1.bootstrap.log" 2>&1 || {
        cat "$work/$1.bootstrap.log" >&2
        return 1
    }
    # No daemon of a package starts or stops inside the root: it would run
    # among this machine's processes (the usual rule for chroots).
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    # The certificate authorities this machine added to its own (a network
    # that inspects TLS, as many company networks do) are trusted in the
    # root too; they join the bundle when ca-certificates is installed.
    if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    fi
    git clone --quiet --no-hardlinks "$repo" "$root/root/vorendal" || return 1
    echo "$root"
}

# in_root ROOT COMMAND...: runs COMMAND as root inside ROOT, with /proc,
# /dev and /sys (and the host's X sockets) mounted in a mount namespace of
# its own, so that every mount ends with the command and removing the
# root afterwards cannot reach the host's /dev.
in_root() {
    local root=$1
    shift
    unshare --mount --propagation private -- /bin/bash -euc '
        root=$1; shift
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --make-rslave "$root/dev"
        mount --rbind /sys "$root/sys"
        mount --make-rslave "$root/sys"
        if [[ -n ${DISPLAY:-} && -d /tmp/.X11-unix ]]; then
            mkdir -p "$root/tmp/.X11-unix"
            mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
        fi
        exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
            ${DISPLAY:+DISPLAY=$DISPLAY} "$@"
    ' in_root "$root" "$@"
}

# check_play: ./play.sh builds and starts the game; its window shows on
# the host's display, closing it ends the game with status 0.
check_play() {
    local root
    root=$(make_root play) || { log "play: cannot make the root"; return 1; }
    log "play: root ready, running ./play.sh"
    in_root "$root" /bin/bash -c 'cd /root/vorendal && ./play.sh' >"$work/play.log" 2>&1 &
    local pid=$! win=
    # Packages and the build come first: allow them 30 minutes.
    for _ in $(seq 18000); do
        win=$(xdotool search --onlyvisible --name '^Vorendal$' 2>/dev/null | head -n 1)
        [[ -n $win ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z $win ]]; then
        log "play: FAILED, no window named Vorendal; ./play.sh said:"
        sed 's/^/  | /' "$work/play.log"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return 1
    fi
    log "play: the game's window is shown; closing it"
    GAME_WIN=$win
    close_window
    local status
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        log "play: FAILED, the game did not end after its window was closed"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return 1
    fi
    wait "$pid"
    status=$?
    if ((status != 0)); then
        log "play: FAILED, exit status $status; ./play.sh said:"
        sed 's/^/  | /' "$work/play.log"
        return 1
    fi
    log "play: passed; ./play.sh said:"
    sed 's/^/  | /' "$work/play.log"
    return 0
}

# check_test: ./test.sh passes on the first run in a fresh root.
check_test() {
    local root
    root=$(make_root test) || { log "test: cannot make the root"; return 1; }
    log "test: root ready, running ./test.sh"
    (unset DISPLAY; in_root "$root" /bin/bash -c 'cd /root/vorendal && ./test.sh') >"$work/test.log" 2>&1
    local status=$?
    if ((status != 0)); then
        log "test: FAILED, exit status $status; the end of what ./test.sh said:"
        tail -n 60 "$work/test.log" | sed 's/^/  | /'
        return 1
    fi
    log "test: passed; $(grep -c 'tests passed' "$work/test.log") test runs, each:"
    grep 'tests passed' "$work/test.log" | sed 's/^/  | /'
    return 0
}

log "work directory $work"
start_x 1024x768x24

# One root after the other: what one root's packages do at installation
# must not reach the other's run.
failed=0
for c in "${commands[@]}"; do
    "check_$c" || { failed=1; log "$c: failed"; }
done
((failed == 0)) && log "all passed: ${commands[*]}"
exit "$failed"
