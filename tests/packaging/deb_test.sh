# Holds that the Debian package installs with apt on this machine, passes hardening-check, starts
# the real game from its desktop entry under Xvfb as a window of that entry, brings a changed cue
# to the player on an upgrade without touching the player's hall of fame, and removes cleanly.
source "$(dirname "$0")/lib.sh"
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: installing the package needs root (CI runs as root)"
    exit 77
fi

game_pid= xvfb_pid= installed_here=no
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi || true
    if [ "$installed_here" = yes ] && dpkg-query -W tovrask >/dev/null 2>&1; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=120 tovrask >/dev/null 2>&1 || dpkg -r tovrask >/dev/null 2>&1 || true
    fi
    cleanup_work
}
make_work
trap cleanup EXIT

find_package_files
require hardening-check devscripts
require xprop x11-utils

# apt_install DEB: installs DEB with apt, failing the test with apt's log when it cannot. Every
# dependency is already here (scripts/deps.sh), so apt fetches nothing. (--no-download would say
# so, but apt 2.6 then fails on a local .deb: "Pathname to install is not absolute".)
apt_install() {
    installed_here=yes
    if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=120 "$1" >"$work/apt.log" 2>&1; then
        cat "$work/apt.log" >&2
        echo "FAIL: apt-get install $1" >&2
        exit 1
    fi
    pass "apt-get install ./$(basename "$1")"
}

if dpkg-query -W -f='${Status}' tovrask 2>/dev/null | grep -q 'install ok installed'; then
    echo "note: tovrask was already installed; this test replaces it and removes it at the end"
fi
apt_install "$deb"
# The player's command is in /usr/games, which is on an ordinary user's PATH (not on root's).
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs)
check "a player's PATH finds the launcher at /usr/games/tovrask" \
    test "$(env PATH="$user_path" sh -c 'command -v tovrask')" = /usr/games/tovrask
check "nothing of the game is in /usr/bin" test ! -e /usr/bin/tovrask
entry=/usr/share/applications/$PKGTEST_APP_ID.desktop
check "desktop entry is installed" test -f "$entry"
# Debian's hardening of the installed game. Control-flow protection is left out: Debian 12's own C
# start files (Scrt1.o, crti.o, crtn.o of libc6-dev) carry no IBT/SHSTK mark, so no program linked
# on Debian 12 gets it, whatever its own flags. The fortified calls are judged apart: the game
# makes none of its own, and hardening-check counts as unprotected the memmove and memset that
# libstdc++'s algorithms emit as compiler built-ins, which no fortify level ever wraps. Any other
# unprotected call still fails (the build test holds every source to -D_FORTIFY_SOURCE=2).
game_binary=/usr/libexec/tovrask/tovrask
if hardening-check --nocfprotection --nofortify "$game_binary" >"$work/hardening.log" 2>&1; then
    pass "hardening-check passes the installed game"
else
    sed 's/^/    /' "$work/hardening.log" >&2
    fail "hardening-check passes the installed game"
fi
unprotected=$(hardening-check -v --nocfprotection "$game_binary" 2>&1 \
    | sed -n 's/^[[:space:]]*unprotected: //p' | grep -vxE 'memcpy|memmove|memset' | tr '\n' ' ' || true)
check "the game calls no unprotected fortifiable function but libstdc++'s built-ins (saw: $unprotected)" \
    test -z "$unprotected"

# Start the game as a player would from the menu: the entry's Exec command, a fresh data folder.
# Xvfb picks a free display itself and writes its number once it accepts clients, so that runs
# side by side never collide.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do grep -q . "$work/xvfb.display" 2>/dev/null && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
display=:$(head -n1 "$work/xvfb.display" 2>/dev/null)
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start (display '$display')" >&2; exit 1; }
mkdir -p "$work/home" "$work/xdg data"
data="$work/xdg data/tovrask"

# start_from_menu WHAT: starts the entry's command and waits for the window "Tovrask"; sets
# game_pid and window, and checks that it is the installed game running in the player's folder.
start_from_menu() {
    local command
    mapfile -t command < <(desktop_exec_words "$entry")
    (cd "$work/home" && exec env DISPLAY="$display" HOME="$work/home" XDG_DATA_HOME="$work/xdg data" "${command[@]}") \
        >"$work/game.log" 2>&1 &
    game_pid=$!
    window=
    for _ in $(seq 150); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Tovrask$' 2>/dev/null | head -n1) || true
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    if check "$1: the game's window \"Tovrask\" is mapped" test -n "$window"; then
        check "$1: the window belongs to the started game" test "$(DISPLAY=$display xdotool getwindowpid "$window")" = "$game_pid"
        check "$1: the running program is the installed game" test "$(readlink "/proc/$game_pid/exe")" = /usr/libexec/tovrask/tovrask
        check "$1: the game runs in the player's data folder" test "$(readlink "/proc/$game_pid/cwd")" = "$data"
    else
        cat "$work/game.log" >&2
    fi
}
stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

start_from_menu "first start"
# Docks and task bars match a window to its menu entry on X11 by the class of WM_CLASS, which must
# be the entry's StartupWMClass (on Wayland by the app id, the entry's own name).
wm_class=$(DISPLAY=$display xprop -id "$window" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
check "the window's WM_CLASS class \"$wm_class\" is the entry's StartupWMClass" \
    test -n "$wm_class" -a "$wm_class" = "$(desktop_value "$entry" StartupWMClass)"
check "the hall of fame is in the player's data folder" cmp -s /usr/share/tovrask/HISCORE.TXT "$data/HISCORE.TXT"
for w in "${waves[@]}"; do
    check "$w is in the player's data folder" cmp -s "/usr/share/tovrask/$w" "$data/$w"
done
stop_game

# An upgrade with a changed cue: the same package as a later version whose guess.wav has one
# sample changed. After it the player's folder has the new cue, and the player's own hall of fame
# exactly as it was.
printf '"00:42","Somchai"\r\n' >>"$data/HISCORE.TXT"
cp -p "$data/HISCORE.TXT" "$work/table.before"
table_inode=$(stat -c %i "$data/HISCORE.TXT")
dpkg-deb -R "$deb" "$work/upgrade"
cue="$work/upgrade/usr/share/tovrask/guess.wav"
size=$(stat -c %s "$cue")
printf '\x7f' | dd of="$cue" bs=1 seek=$((size - 2)) conv=notrunc status=none
(cd "$work/upgrade" && md5sum usr/share/tovrask/guess.wav >"$work/md5" &&
    sed -i "s|^[0-9a-f]*  usr/share/tovrask/guess.wav\$|$(cat "$work/md5")|" DEBIAN/md5sums)
sed -i "s/^Version: .*/Version: $PKGTEST_VERSION+cue1/" "$work/upgrade/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/upgrade" "$work/tovrask_upgrade.deb" >/dev/null
apt_install "$work/tovrask_upgrade.deb"
check "the upgrade is installed" test "$(dpkg-query -W -f='${Version}' tovrask)" = "$PKGTEST_VERSION+cue1"
start_from_menu "start after the upgrade"
check "the upgraded cue reaches the player's folder" cmp -s "$cue" "$data/guess.wav"
check "the other cues are as installed" cmp -s /usr/share/tovrask/start.wav "$data/start.wav"
check "the player's hall of fame is untouched byte for byte" cmp -s "$work/table.before" "$data/HISCORE.TXT"
check "the player's hall of fame is the same file" test "$(stat -c %i "$data/HISCORE.TXT")" = "$table_inode"
stop_game

if DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=120 tovrask >"$work/apt.log" 2>&1; then
    pass "apt-get remove tovrask"
else
    cat "$work/apt.log" >&2
    fail "apt-get remove tovrask"
fi
installed_here=no
check "removal takes the launcher and the game away" test ! -e /usr/games/tovrask -a ! -e /usr/libexec/tovrask/tovrask
check "removal leaves the player's hall of fame alone" test -f "$data/HISCORE.TXT"
finish
