#!/usr/bin/env bash
# The first window takes the largest whole scale at which it fits the
# screen with the frame and title bar the window manager puts around it.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
[[ -x $CHECK ]] || fail "no e2e_check at '$CHECK'"

# fits SIZE SCALE: on a screen of SIZE the game's window is 640 x 480
# times SCALE, its frame whole on the screen.
fits() {
    local size=$1 scale=$2 screen_w screen_h
    screen_w=${size%%x*}
    screen_h=${size#*x}
    screen_h=${screen_h%%x*}
    start_x "$size"
    local dir
    dir=$(make_game_dir)
    start_game "$dir"
    # The title read at the window's final scale: the resize is done.
    wait_text 30 33 "Click to continue."
    frame_geometry
    local extents left right top bottom
    extents=$(xprop -id "$GAME_WIN" _NET_FRAME_EXTENTS | sed -n 's/^.* = //p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"$extents"
    [[ -n $bottom ]] || fail "$size: no frame extents ('$extents')"
    ((top > 0)) || fail "$size: no title bar ($extents)"
    [[ "${WIN_W}x$WIN_H" == "$((640 * scale))x$((480 * scale))" ]] ||
        fail "$size: window ${WIN_W}x$WIN_H, not scale $scale"
    ((WIN_X - left >= 0 && WIN_Y - top >= 0)) ||
        fail "$size: the frame starts off the screen at $((WIN_X - left)),$((WIN_Y - top))"
    ((WIN_X + WIN_W + right <= screen_w && WIN_Y + WIN_H + bottom <= screen_h)) ||
        fail "$size: the frame ends off the screen at $((WIN_X + WIN_W + right)),$((WIN_Y + WIN_H + bottom))"
    close_window  # on the title it ends the game
    expect_clean_exit "closed on $size"
    stop_x
}

# 2 x fills 1280 x 960, but not with its frame: 1 x.
fits 1280x1024x24 1
# A little wider, and 2 x fits with its frame.
fits 1300x1024x24 2
# Too low for 2 x with the title bar.
fits 1400x980x24 1

echo "e2e window fit: 3 passed, 0 failed"
