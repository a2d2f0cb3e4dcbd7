# Holds that lintian passes the source and binary packages with no error or warning but the
# documented overrides, that the package depends on what the game needs, and that it has Debian's
# layout for a game. Needs no root.
source "$(dirname "$0")/lib.sh"
require lintian lintian
require appstreamcli appstream
require desktop-file-validate desktop-file-utils
make_work
find_package_files

# Lintian on the .changes (the source package, the game and its debug symbols) at its default
# levels, errors and warnings, showing the overridden tags as well; the overrides' comments (N:)
# and its notice about running as root are no tags. (With the overridden tags shown, --fail-on
# warning would count them, so the tags are compared instead.)
status=0
lintian --show-overrides "$changes" >"$work/lintian.log" 2>&1 || status=$?
tags=$(grep -E '^[A-Z]: ' "$work/lintian.log" | grep -v '^N: ' || true)
expected="O: tovrask: national-encoding [usr/share/tovrask/HISCORE.TXT]"
check "lintian passes the packages (status $status)" test "$status" = 0
check "lintian reports nothing but the overridden cp874 starter table" test "$tags" = "$expected"
[ "$status" = 0 ] && [ "$tags" = "$expected" ] || sed 's/^/    /' "$work/lintian.log" >&2
check "the .changes lists the source package" grep -qE " tovrask_${PKGTEST_VERSION}\.dsc$" "$changes"

# What the package depends on: the Qt libraries and their versions as the binary links them
# (dpkg-shlibdeps), the platform plugin that comes with Qt's GUI library, and the two fonts of the
# Thai user interface, Loma and the metric twin of Arial, each from its own small package; Wayland
# without XWayland needs Qt's Wayland plugin.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in 'libqt6core6 (>= ' 'libqt6gui6 (>= ' 'libqt6widgets6 (>= ' 'libqt6multimedia6 (>= '            'fonts-tlwg-loma-ttf | fonts-tlwg-loma-otf' fonts-liberation; do
    check "depends on $dep" grep -qF -- ", $dep" <<<", $depends"
done
check "depends on no metapackage of all Thai fonts" grep -vq fonts-thai-tlwg <<<"$depends"
check "recommends qt6-wayland" test "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland
check "the X11 platform plugin comes with libqt6gui6" \
    grep -qx 'libqt6gui6:[a-z0-9]*: .*/platforms/libqxcb.so' <<<"$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null)"
check "package name is tovrask" test "$(dpkg-deb -f "$deb" Package)" = tovrask
check "section is games" test "$(dpkg-deb -f "$deb" Section)" = games
check "maintainer is given" test -n "$(dpkg-deb -f "$deb" Maintainer)"
check "every file lies under /usr" test -z "$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -vx -e '\./' -e '\./usr/.*')"

# Debian's layout for a game: the player's command in /usr/games, the game out of PATH, and the
# menu entry and listing pointing at them.
root="$work/root"
dpkg-deb -x "$deb" "$root"
check "the player's command is /usr/games/tovrask" test -x "$root/usr/games/tovrask"
check "the package puts nothing in /usr/bin" test ! -e "$root/usr/bin"
check "the game is /usr/libexec/tovrask/tovrask" test -x "$root/usr/libexec/tovrask/tovrask"
check "its audio module lies beside it" test -f "$root/usr/libexec/tovrask/$PKGTEST_AUDIO_MODULE"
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
