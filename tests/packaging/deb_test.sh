# Holds that the Debian package builds from the project, installs with apt on this machine, starts
# the real game from its desktop entry under Xvfb, and removes cleanly.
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

build_deb

# The control fields a player's apt relies on.
check "package name is tovrask" test "$(dpkg-deb -f "$deb" Package)" = tovrask
check "section is games" test "$(dpkg-deb -f "$deb" Section)" = games
check "maintainer is given" test -n "$(dpkg-deb -f "$deb" Maintainer)"
check "description is given" test -n "$(dpkg-deb -f "$deb" Description)"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 qt6-qpa-plugins fonts-thai-tlwg fonts-liberation; do
    check "depends on $dep" grep -Eq "(^|, )$dep( |,|$)" <<<"$depends"
done
check "every file lies under /usr" test -z "$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '^\./usr/')"

if dpkg-query -W -f='${Status}' tovrask 2>/dev/null | grep -q 'install ok installed'; then
    echo "note: tovrask was already installed; this test replaces it and removes it at the end"
fi
# Every dependency is already here (scripts/deps.sh), so apt fetches nothing. (--no-download would
# say so, but apt 2.6 then fails on a local .deb: "Pathname to install is not absolute".)
installed_here=yes
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=120 "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    echo "FAIL: apt-get install $deb" >&2
    exit 1
fi
pass "apt-get install ./$(basename "$deb")"
# The player's command is in /usr/games, which is on an ordinary user's PATH (not on root's).
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs)
check "a player's PATH finds the launcher at /usr/games/tovrask" \
    test "$(env PATH="$user_path" sh -c 'command -v tovrask')" = /usr/games/tovrask
check "nothing of the game is in /usr/bin" test ! -e /usr/bin/tovrask
entry=/usr/share/applications/$PKGTEST_APP_ID.desktop
check "desktop entry is installed" test -f "$entry"

# Start the game as a player would from the menu: the entry's Exec command, a fresh data folder.
# Display :70 is this test's own among the project's X tests.
display=:70
if [ -e /tmp/.X70-lock ]; then
    echo "FAIL: display $display is already in use (/tmp/.X70-lock)" >&2
    exit 1
fi
Xvfb "$display" -nolisten tcp -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start on $display" >&2; exit 1; }
mapfile -t command < <(desktop_exec_words "$entry")
mkdir -p "$work/home" "$work/xdg data"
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
data="$work/xdg data/tovrask"
if check "the game's window \"Tovrask\" is mapped" test -n "$window"; then
    check "the window belongs to the started game" test "$(DISPLAY=$display xdotool getwindowpid "$window")" = "$game_pid"
    check "the running program is the installed game" test "$(readlink "/proc/$game_pid/exe")" = /usr/libexec/tovrask/tovrask
    check "the game runs in the player's data folder" test "$(readlink "/proc/$game_pid/cwd")" = "$data"
else
    cat "$work/game.log" >&2
fi
check "the hall of fame is in the player's data folder" cmp -s /usr/share/tovrask/HISCORE.TXT "$data/HISCORE.TXT"
for w in "${waves[@]}"; do
    check "$w is in the player's data folder" cmp -s "/usr/share/tovrask/$w" "$data/$w"
done
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=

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
