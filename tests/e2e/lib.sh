# shellcheck shell=bash
# Helpers for the end-to-end tests: a private X server with a window
# manager, the game in its window, mouse and keys through xdotool, and
# screenshots in frame coordinates.
#
# A test script does:
#   source "$(dirname "$0")/lib.sh"     # takes GAME_BIN=$1, GAME_PIC=$2
#   start_x
#   dir=$(make_game_dir)
#   start_game "$dir"
#   click_frame 320 240
#   screenshot "$E2E_TMP/shot.png"; pixel_at "$E2E_TMP/shot.png" 10 10
#   close_window; wait_exit
# Everything started here is stopped when the script exits.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

GAME_BIN=${GAME_BIN:-${1:-}}
GAME_PIC=${GAME_PIC:-${2:-}}
# The screenshot reader (tests/e2e/check.cpp), when the script was given it.
CHECK=${CHECK:-${3:-}}

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/vorendal-e2e.XXXXXX")
E2E_X_PID=
E2E_WM_PID=
GAME_PID=
GAME_WIN=
GAME_LOG=$E2E_TMP/game.log
# A game started outside a game directory keeps its files here, not in ~.
export XDG_DATA_HOME=$E2E_TMP/data

# Sanitizer builds: leaks at exit inside system libraries are not ours.
if [[ -f $E2E_LIB_DIR/lsan.supp ]]; then
    export LSAN_OPTIONS="suppressions=$E2E_LIB_DIR/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi

e2e_log() { echo "e2e: $*" >&2; }

# show_log TITLE FILE: a log on stderr, when it holds anything.
show_log() {
    [[ -s $2 ]] || return 0
    e2e_log "$1:"
    sed 's/^/  | /' "$2" >&2
}

fail() {
    e2e_log "FAIL: $*"
    show_log "game output" "$GAME_LOG"
    exit 1
}

# fail_with_logs MESSAGE: fails, showing also what the X server and the
# window manager said.
fail_with_logs() {
    show_log "Xvfb output" "$E2E_TMP/xvfb.log"
    show_log "openbox output" "$E2E_TMP/openbox.log"
    fail "$@"
}

e2e_stop() {
    local pid
    for pid in "$GAME_PID" "$E2E_WM_PID" "$E2E_X_PID"; do
        [[ -n $pid ]] || continue
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do
            alive "$pid" || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    GAME_PID='' E2E_WM_PID='' E2E_X_PID=''
    [[ -n ${E2E_KEEP:-} ]] || rm -rf "$E2E_TMP"
}
trap e2e_stop EXIT
trap 'e2e_log "stopped by SIGINT"; exit 130' INT
trap 'e2e_log "stopped by SIGTERM"; exit 143' TERM
trap 'e2e_log "stopped by SIGHUP"; exit 129' HUP

# True while the process runs (a zombie counts as ended).
alive() {
    local state
    [[ -r /proc/$1/stat ]] || return 1
    state=$(sed 's/^.*) \(.\).*$/\1/' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z && $state != X ]]
}

# Repeats COMMAND every 0.1 s until it succeeds or SECONDS have passed.
wait_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ((tries-- > 0)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Xvfb, 1024x768x24 unless told, on a display it finds free itself (a
# server of another file-system root can hold a display whose lock file
# is not seen here), with openbox.
start_x() {
    local size=${1:-1024x768x24} number=$E2E_TMP/display
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset \
        3>"$number" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_X_PID=$!
    local tries=100
    while [[ ! -s $number ]] && ((tries-- > 0)) && alive "$E2E_X_PID"; do
        sleep 0.1
    done
    [[ -s $number ]] || fail_with_logs "no X server started"
    export DISPLAY=:$(tr -dc 0-9 <"$number")
    wait_for 10 xdpyinfo || fail_with_logs "the X server on $DISPLAY does not answer"
    start_wm
}

# Stops the window manager and the X server, for start_x to start another.
stop_x() {
    local pid
    for pid in "$E2E_WM_PID" "$E2E_X_PID"; do
        [[ -n $pid ]] || continue
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    E2E_WM_PID='' E2E_X_PID=''
    rm -f "$E2E_TMP/display" "$E2E_TMP/wm-ready"
}

# openbox, waited for until it manages windows: it runs its start-up
# command only once it has read its theme and fonts (a stale font cache
# can keep it busy for many seconds), then a probe window must be mapped.
start_wm() {
    local ready=$E2E_TMP/wm-ready
    openbox --sm-disable --startup "touch $ready" >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    local tries=1200
    while [[ ! -e $ready ]] && ((tries-- > 0)); do
        alive "$E2E_WM_PID" || fail_with_logs "openbox ended at start"
        sleep 0.1
    done
    [[ -e $ready ]] || fail_with_logs "openbox did not finish starting in 120 s"
    wait_for 10 wmctrl -m || fail_with_logs "openbox does not answer"
    if command -v xlogo >/dev/null 2>&1; then
        xlogo -geometry 32x32+0+0 -name vorendal-probe >/dev/null 2>&1 &
        local probe=$!
        wait_for 60 xdotool search --onlyvisible --classname '^vorendal-probe$'
        local mapped=$?
        kill "$probe" 2>/dev/null
        wait "$probe" 2>/dev/null
        ((mapped == 0)) || fail_with_logs "openbox does not map windows"
        # Until the probe is gone, a search for windows could still see it.
        wait_for 10 bash -c '! xdotool search --classname "^vorendal-probe$"'
    fi
}

# A fresh directory to run the game in, holding a copy of VORENDAL.PIC
# (and of VORENDAL.HLP when one lies beside it) and VORENDAL.OPT with
# solvable deals off, so that a new game is dealt at once as the set-up
# rules deal it (test_solvable_deals.sh takes the file away). Prints its
# path.
make_game_dir() {
    local dir
    dir=$(mktemp -d "$E2E_TMP/game.XXXXXX")
    [[ -f $GAME_PIC ]] || fail "no VORENDAL.PIC at '$GAME_PIC'"
    cp "$GAME_PIC" "$dir/VORENDAL.PIC"
    printf 'SolvableDeals=0\r\n' >"$dir/VORENDAL.OPT"
    local hlp
    hlp=$(dirname "$GAME_PIC")/VORENDAL.HLP
    [[ -f $hlp ]] && cp "$hlp" "$dir/VORENDAL.HLP"
    echo "$dir"
}

# start_game DIR [BINARY [ARGUMENT...]]: runs the game in DIR in the
# background and waits for its window. Its output goes to $GAME_LOG.
start_game() {
    local dir=$1 bin=${2:-$GAME_BIN}
    shift $(($# < 2 ? $# : 2))
    [[ -x $bin ]] || fail "no game binary at '$bin'"
    (cd "$dir" && exec "$bin" "$@") </dev/null >"$GAME_LOG" 2>&1 &
    GAME_PID=$!
    GAME_WIN=
    local tries=300
    while ((tries-- > 0)); do
        GAME_WIN=$(xdotool search --onlyvisible --name '^Vorendal$' 2>/dev/null | head -n 1)
        [[ -n $GAME_WIN ]] && break
        alive "$GAME_PID" || fail_with_logs "the game ended before its window appeared"
        sleep 0.1
    done
    [[ -n $GAME_WIN ]] || fail_with_logs "no window named Vorendal in 30 s"
    focus
}

# Gives the game's window the keyboard.
focus() {
    timeout 10 xdotool windowactivate --sync "$GAME_WIN" >/dev/null 2>&1 ||
        xdotool windowfocus --sync "$GAME_WIN" >/dev/null 2>&1 || true
}

# Sets WIN_X WIN_Y (client area on the screen), WIN_W WIN_H, and the
# frame's SCALE and offset OFF_X OFF_Y inside the client area.
frame_geometry() {
    local line
    WIN_X='' WIN_Y='' WIN_W='' WIN_H=''
    while read -r line; do
        case $line in
        Absolute\ upper-left\ X:*) WIN_X=${line##* } ;;
        Absolute\ upper-left\ Y:*) WIN_Y=${line##* } ;;
        Width:*) WIN_W=${line##* } ;;
        Height:*) WIN_H=${line##* } ;;
        esac
    done < <(xwininfo -id "$GAME_WIN" 2>/dev/null)
    [[ -n $WIN_W && -n $WIN_H ]] || fail "no geometry for window $GAME_WIN"
    local sx=$((WIN_W / 640)) sy=$((WIN_H / 480))
    SCALE=$((sx < sy ? sx : sy))
    ((SCALE >= 1)) || SCALE=1
    OFF_X=$(((WIN_W - 640 * SCALE) / 2))
    OFF_Y=$(((WIN_H - 480 * SCALE) / 2))
}

# Frame pixel X Y -> window coordinates WX WY (middle of the scaled pixel).
frame_to_window() {
    frame_geometry
    WX=$((OFF_X + $1 * SCALE + SCALE / 2))
    WY=$((OFF_Y + $2 * SCALE + SCALE / 2))
}

# move_frame X Y: moves the pointer over frame pixel X Y and waits until
# the server has it there (mousemove --sync would hang when it already is).
move_frame() {
    frame_to_window "$1" "$2"
    local x=$((WIN_X + WX)) y=$((WIN_Y + WY)) tries=50 at
    xdotool mousemove "$x" "$y"
    while ((tries-- > 0)); do
        at=$(xdotool getmouselocation | sed 's/^x:\([0-9-]*\) y:\([0-9-]*\).*$/\1 \2/')
        [[ $at == "$x $y" ]] && return 0
        sleep 0.02
    done
    fail "pointer did not reach $x,$y"
}

# click_frame X Y [BUTTON]: press and release at once (1 left, 2 middle, 3 right).
click_frame() {
    move_frame "$1" "$2"
    xdotool click "${3:-1}"
}

press_frame() {
    move_frame "$1" "$2"
    xdotool mousedown "${3:-1}"
}

release_frame() {
    move_frame "$1" "$2"
    xdotool mouseup "${3:-1}"
}

# drag_frame X1 Y1 X2 Y2 [BUTTON]
drag_frame() {
    press_frame "$1" "$2" "${5:-1}"
    release_frame "$3" "$4" "${5:-1}"
}

# Types TEXT into the focused game, one key per character.
type_keys() {
    xdotool type --delay 20 -- "$1"
}

# keep_keysym KEYSYM: puts a key the keyboard lacks (eacute, say) on a
# spare keycode for the rest of the test, so that typing it does not remap
# a key for each press, which a busy game can read after the remap is gone.
keep_keysym() {
    local code
    code=$(xmodmap -pke | awk '$3 == "=" && NF == 3 { print $2; exit }')
    [[ -n $code ]] || fail "no spare keycode for $1"
    xmodmap -e "keycode $code = $1"
}

# key NAME...: X key names, e.g. Return Escape BackSpace Up ctrl+c F11.
key() {
    xdotool key --delay 20 -- "$@"
}

# screenshot FILE: the frame as the window shows it, 640x480, one screen
# pixel per frame pixel.
screenshot() {
    frame_geometry
    xwd -root -silent | convert xwd:- \
        -crop "$((640 * SCALE))x$((480 * SCALE))+$((WIN_X + OFF_X))+$((WIN_Y + OFF_Y))" +repage \
        -sample 640x480 -depth 8 "png:$1" || fail "screenshot failed"
}

# screenshot_root FILE: the whole screen.
screenshot_root() {
    xwd -root -silent | convert xwd:- "png:$1" || fail "screenshot failed"
}

# pixel_at FILE X Y: prints "R G B" (0..255) of a pixel of a screenshot.
pixel_at() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 rgb:- | od -An -tu1 | tr -s ' ' | sed 's/^ //; s/ $//'
}

# vga_rgb R G B: the screen colour of a 6-bit palette entry, as pixel_at prints it
# (the rounding of platform::screenLevel).
vga_rgb() {
    echo "$((($1 * 255 + 31) / 63)) $((($2 * 255 + 31) / 63)) $((($3 * 255 + 31) / 63))"
}

# wait_pixel X Y "R G B" [SECONDS]: waits until the frame shows that colour there.
wait_pixel() {
    local tries=$((${4:-20} * 5)) shot=$E2E_TMP/wait.png
    while ((tries-- > 0)); do
        screenshot "$shot"
        [[ $(pixel_at "$shot" "$1" "$2") == "$3" ]] && return 0
        sleep 0.2
    done
    return 1
}

# wait_changed FILE [SECONDS]: waits until the frame differs from the
# screenshot FILE (made by screenshot).
wait_changed() {
    local end=$((SECONDS + ${2:-30})) shot=$E2E_TMP/changed.png
    while ((SECONDS < end)); do
        screenshot "$shot"
        cmp -s <(convert "$1" -depth 8 rgb:-) <(convert "$shot" -depth 8 rgb:-) || return 0
        sleep 0.2
    done
    return 1
}

# The board's part of a screenshot (the panel left of the status panel,
# without the clock that turns on its own), as raw RGB.
board_rgb() {
    convert "$1" -crop 465x330+40+90 +repage -depth 8 rgb:-
}

# wait_board_changed FILE [SECONDS]: waits until the board differs from
# the one of the screenshot FILE.
wait_board_changed() {
    local end=$((SECONDS + ${2:-30})) shot=$E2E_TMP/changed.png
    while ((SECONDS < end)); do
        screenshot "$shot"
        cmp -s <(board_rgb "$1") <(board_rgb "$shot") || return 0
        sleep 0.2
    done
    return 1
}

# Asks the window manager to close the game's window.
close_window() {
    wmctrl -i -c "$(printf '0x%x' "$GAME_WIN")" || wmctrl -c Vorendal
}

# wait_exit [SECONDS]: waits for the game to end; returns its exit status,
# or 124 when it is still running.
wait_exit() {
    local tries=$((${1:-30} * 10)) status
    while alive "$GAME_PID" && ((tries-- > 0)); do
        sleep 0.1
    done
    alive "$GAME_PID" && return 124
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    return $status
}

# True when the game printed nothing.
game_quiet() {
    [[ ! -s $GAME_LOG ]]
}

# shot_rgb NAME: a screenshot as $E2E_TMP/NAME.png and as raw RGB NAME.rgb.
shot_rgb() {
    screenshot "$E2E_TMP/$1.png"
    convert "$E2E_TMP/$1.png" -depth 8 "rgb:$E2E_TMP/$1.rgb" || fail "convert failed"
}

# text_at NAME ROW COL LEN: the text of screenshot NAME there.
text_at() { "$CHECK" text "$E2E_TMP/$1.rgb" "$2" "$3" "$4"; }

# shows_text ROW COL TEXT [SECONDS]: whether the screen comes to show
# TEXT there within SECONDS (default 30: a busy machine draws slowly),
# looking every 0.2 s.
shows_text() {
    local end=$((SECONDS + ${4:-30}))
    while :; do
        shot_rgb now
        [[ $(text_at now "$1" "$2" ${#3}) == "$3" ]] && return 0
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}

# wait_text ROW COL TEXT: until the screen shows TEXT there; fails the
# test after 30 s, saying what it saw.
wait_text() {
    shows_text "$1" "$2" "$3" ||
        fail "expected '$3' at row $1 column $2, saw '$(text_at now "$1" "$2" ${#3})'"
}

# wait_gone ROW COL TEXT: until TEXT is no longer there (a dialog or a
# message closed); fails the test after 30 s.
wait_gone() {
    local end=$((SECONDS + 30))
    while :; do
        shot_rgb now
        [[ $(text_at now "$1" "$2" ${#3}) != "$3" ]] && return 0
        ((SECONDS < end)) || fail "'$3' stayed at row $1 column $2"
        sleep 0.2
    done
}

# wait_match ROW COL LEN PATTERN: until the LEN characters there match the
# bash PATTERN (a regular expression); fails the test after 30 s.
wait_match() {
    local end=$((SECONDS + 30))
    while :; do
        shot_rgb now
        [[ $(text_at now "$1" "$2" "$3") =~ $4 ]] && return 0
        ((SECONDS < end)) || fail "row $1 column $2 shows '$(text_at now "$1" "$2" "$3")', not /$4/"
        sleep 0.2
    done
}

# wait_file PATH: until the game has written PATH (it writes a file
# whole under another name, then renames it); fails the test after 30 s.
wait_file() {
    local end=$((SECONDS + 30))
    until [[ -e $1 ]]; do
        ((SECONDS < end)) || fail "no $(basename "$1"): $(ls "$(dirname "$1")" | tr '\n' ' ')"
        sleep 0.1
    done
}

# enter_name PROMPT NAME: the game asks PROMPT (row 13); NAME typed, seen
# in the entry line, then Enter, until the dialog is gone.
enter_name() {
    wait_text 13 25 "$1"
    type_keys "$2"
    wait_text 15 25 "${2}_"
    key Return
    wait_gone 13 25 "$1"
}

# to_main_menu: from the title screen, a click through to the main menu.
# The click that ends the title does not choose on the menu.
to_main_menu() {
    wait_text 30 33 "Click to continue."
    click_frame 600 20
    wait_text 28 67 "Open Game"
}

# to_board_one: from the title screen through the main menu to a new
# game on board 1, until its 104 tiles are counted.
to_board_one() {
    to_main_menu
    click_frame 50 30
    wait_text 8 67 " 104 "
}

# expect_clean_exit WHAT: the game ends within 20 s, with status 0 and
# nothing printed; otherwise the test fails, naming WHAT.
expect_clean_exit() {
    local status
    wait_exit 20
    status=$?
    [[ $status -eq 0 ]] || fail "$1: exit status $status"
    game_quiet || fail "$1: the game printed something"
}

# jump NAME: makes the first legal jump seen on the screen (screenshot
# NAME), its tile clicked first, then, once the screen shows it chosen,
# its target.
jump() {
    shot_rgb "$1"
    read -r x1 y1 x2 y2 < <("$CHECK" move "$E2E_TMP/$1.rgb" "$GAME_PIC" 1) || fail "no legal move seen ($1)"
    click_frame "$x1" "$y1"
    wait_board_changed "$E2E_TMP/$1.png" || fail "choosing the tile at $x1,$y1 changed nothing"
    click_frame "$x2" "$y2"
}
