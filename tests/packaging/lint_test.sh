# Holds that lintian passes the Debian package with no error or warning but the one documented
# override, and that the package has Debian's layout for a game. Needs no root.
source "$(dirname "$0")/lib.sh"
require lintian lintian
require appstreamcli appstream
require desktop-file-validate desktop-file-utils
make_work
build_deb

# Lintian at its default levels (errors and warnings), showing the overridden tags as well; the
# overrides' comments (N:) and its notice about running as root are no tags. (With the overridden
# tags shown, --fail-on warning would count them, so the tags are compared instead.)
status=0
lintian --show-overrides "$deb" >"$work/lintian.log" 2>&1 || status=$?
tags=$(grep -E '^[A-Z]: ' "$work/lintian.log" | grep -v '^N: ' || true)
expected="O: tovrask: national-encoding [usr/share/tovrask/HISCORE.TXT]"
check "lintian passes the package (status $status)" test "$status" = 0
check "lintian reports nothing but the overridden cp874 starter table" test "$tags" = "$expected"
[ "$status" = 0 ] && [ "$tags" = "$expected" ] || sed 's/^/    /' "$work/lintian.log" >&2

# Debian's layout for a game: the player's command in /usr/games, the game out of PATH, and the
# menu entry and listing pointing at them.
root="$work/root"
dpkg-deb -x "$deb" "$root"
check "the player's command is /usr/games/tovrask" test -x "$root/usr/games/tovrask"
check "the package puts nothing in /usr/bin" test ! -e "$root/usr/bin"
check "the game is /usr/libexec/tovrask/tovrask" test -x "$root/usr/libexec/tovrask/tovrask"
entry="$root/usr/share/applications/$PKGTEST_APP_ID.desktop"
check "the packaged desktop entry validates" desktop-file-validate "$entry"
mapfile -t words < <(desktop_exec_words "$entry")
check "the desktop entry starts /usr/games/tovrask" test "${#words[@]}" = 1 -a "${words[0]:-}" = /usr/games/tovrask
check "the packaged listing, desktop entry and icons validate together" appstreamcli validate-tree --no-net "$root"

# The launcher in /usr/games finds the game and the installed files beside it: with a stand-in for
# the game, the unpacked package starts it in a player's new folder.
cat >"$root/usr/libexec/tovrask/tovrask" <<'STANDIN'
#!/bin/sh
pwd -P
STANDIN
mkdir -p "$work/home"
ran=$(env -i PATH=/usr/bin:/bin HOME="$work/home" "$root/usr/games/tovrask" 2>&1) || true
data="$work/home/.local/share/tovrask"
check "the packaged launcher starts the packaged game in the player's folder" \
    test -d "$data" -a "$ran" = "$(cd "$data" 2>/dev/null && pwd -P)"
check "the packaged launcher fills the player's folder from the package" cmp -s "$root/usr/share/tovrask/HISCORE.TXT" "$data/HISCORE.TXT"
finish
