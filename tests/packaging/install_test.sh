# Holds that `cmake --install` into a prefix puts every file a player needs in its usual place.
source "$(dirname "$0")/lib.sh"
make_work
# The prefix has characters that the desktop entry's Exec line must quote or escape.
prefix="$work/pre fix it's \$HOME \`at\` 100%"
install_to "$prefix"

bin="$prefix/$PKGTEST_BINDIR/tovrask"
game="$prefix/$PKGTEST_GAMEDIR/tovrask"
data="$prefix/$PKGTEST_DATADIR/tovrask"
entry="$prefix/$PKGTEST_DATADIR/applications/$PKGTEST_APP_ID.desktop"
icons="$prefix/$PKGTEST_DATADIR/icons/hicolor"

# The game itself sits out of PATH, the launcher in the prefix's bin/.
check "game binary is an executable ELF file" test -x "$game" -a "$(head -c4 "$game" | od -An -c | tr -d ' ')" = '177ELF'
# The game plays its cues through the audio module beside it, which alone links Qt Multimedia.
module="$prefix/$PKGTEST_GAMEDIR/$PKGTEST_AUDIO_MODULE"
check "the audio module is installed beside the game" test -f "$module"
check "the audio module offers the game's entry" grep -qw tovrask_wave_output_v1 <<<"$(nm -D --defined-only "$module" 2>/dev/null)"
check "the audio module links Qt Multimedia" grep -q 'NEEDED.*libQt6Multimedia' <<<"$(readelf -d "$module" 2>/dev/null)"
check "the game itself does not link Qt Multimedia" test -z "$(readelf -d "$game" | grep -i multimedia)"
check "launcher is an executable sh script" test -x "$bin" -a "$(head -n1 "$bin")" = '#!/bin/sh'
check "launcher parses as POSIX sh" sh -n "$bin"

# The data every player's folder starts from: the sounds as staged, and the starter table
# rather than the run directory's, which may be someone's own.
for w in "${waves[@]}"; do
    check "$w installed as staged" cmp -s "$PKGTEST_RUN_DIR/$w" "$data/$w"
    check "$w is a RIFF WAVE file" test "$(head -c4 "$data/$w")$(tail -c +9 "$data/$w" | head -c4)" = RIFFWAVE
done
check "starter HISCORE.TXT installed" cmp -s "$PKGTEST_BUILD_DIR/starter/HISCORE.TXT" "$data/HISCORE.TXT"
check "data files are readable by every player" test -z "$(find "$data" -type f ! -perm -0444)"

# Icons: the emblem at every size of the theme a desktop asks for, as real PNG files of those sizes.
for size in 16 24 32 48 64 128 256; do
    check "${size}x$size icon is a $size x $size PNG" test "$(png_size "$icons/${size}x$size/apps/tovrask.png")" = "$size $size"
done

# The desktop entry: valid, in Thai too, in the game's category, and starting this prefix's launcher
# whatever the characters of the prefix.
check "desktop entry installed" test -f "$entry"
if command -v desktop-file-validate >/dev/null; then
    check "desktop entry validates" desktop-file-validate "$entry"
else
    fail "desktop-file-validate is missing (scripts/deps.sh --test installs desktop-file-utils)"
fi
check "Name[th] is set" test -n "$(desktop_value "$entry" 'Name[th]')"
check "Comment[th] is Thai" is_thai "$(desktop_value "$entry" 'Comment[th]')"
check "GenericName[th] is Thai" is_thai "$(desktop_value "$entry" 'GenericName[th]')"
check "categories are Game;LogicGame;" test "$(desktop_value "$entry" Categories)" = "Game;LogicGame;"
check "icon is tovrask" test "$(desktop_value "$entry" Icon)" = tovrask
mapfile -t words < <(desktop_exec_words "$entry")
check "Exec is the installed launcher alone" test "${#words[@]}" = 1 -a "${words[0]:-}" = "$bin"
finish
