# Holds that an install's manual pages, copyright, changelog and AppStream listing are valid, read
# in Thai as in English, and agree with each other, with LICENSE and with the project's version.
source "$(dirname "$0")/lib.sh"
require man man-db
require lexgrog man-db
require appstreamcli appstream
require dpkg-parsechangelog dpkg-dev
make_work
prefix="$work/prefix"
install_to "$prefix"
man="$prefix/$PKGTEST_MANDIR"
doc="$prefix/$PKGTEST_DATADIR/doc/tovrask"
metainfo="$prefix/$PKGTEST_DATADIR/metainfo/$PKGTEST_APP_ID.metainfo.xml"

# Each manual page as man shows it in a UTF-8 terminal of 80 columns: no warning from man or groff
# (a run of Thai words too long for a line is one), a NAME line that the whatis index can read, and
# every file that the launcher keeps in the player's folder.
whatis_parses() { lexgrog "$1" >/dev/null; }
for page in man6/tovrask.6.gz th/man6/tovrask.6.gz; do
    if [ ! -f "$man/$page" ]; then fail "$page is installed"; continue; fi
    status=0
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man/$page" >"$work/page" 2>"$work/page.err" || status=$?
    check "$page renders (status $status)" test "$status" = 0
    [ -s "$work/page.err" ] && sed 's/^/    /' "$work/page.err" >&2
    check "$page renders without a warning" test ! -s "$work/page.err"
    check "$page has a NAME line for whatis and apropos" whatis_parses "$man/$page"
    for f in "${waves[@]}" HISCORE.TXT; do
        check "$page names $f among the player's files" grep -qF "$f" "$work/page"
    done
done

# In a terminal the Thai page keeps every vowel and tone mark over its letter. (Only in a terminal:
# piped elsewhere, man passes the page through col -b, which keeps one character a column.)
if [ -f "$man/th/man6/tovrask.6.gz" ]; then
    LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat script -qec "man -l '$man/th/man6/tovrask.6.gz'" /dev/null >"$work/tty" 2>&1 || true
    check "the Thai page shows its marks in a terminal" grep -qF "รหัสตัวละคร 4 ตัวที่ไม่ซ้ำกัน" "$work/tty"
fi

# The copyright file says what LICENSE says: its holders, and the licence text line for line.
licence="$PKGTEST_SOURCE_DIR/LICENSE"
copyright_text() {
    awk '/^License: / { start = NR } { line[NR] = $0 }
         END { for (i = start + 1; i <= NR; i++) { s = substr(line[i], 2); print (s == "." ? "" : s) } }' "$doc/copyright"
}
check "copyright names LICENSE's holders" \
    grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$licence")" "$doc/copyright"
check "copyright says whom to contact" grep -qE '^Upstream-Contact: [^<]+ <[^@>]+@[^>]+>$' "$doc/copyright"
check "copyright has LICENSE's text" test "$(copyright_text)" = "$(sed -n '/^Permission/,$p' "$licence")"

# The changelog's latest entry is this version, and the listing's latest release is that entry.
zcat "$doc/changelog.gz" >"$work/changelog"
check "changelog's latest entry is version $PKGTEST_VERSION" \
    test "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$PKGTEST_VERSION"
# The day as the entry writes it, whatever its time zone.
released=$(LC_ALL=C date -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date | sed 's/ [0-9:]* [-+][0-9]*$//')" +%F)
check "metainfo's latest release is $PKGTEST_VERSION of $released" \
    grep -qE "^ *<release version=\"${PKGTEST_VERSION//./\\.}\" date=\"$released\"/?>\$" <<<"$(grep -m1 '<release ' "$metainfo")"
# Its notes, in English, name what the release brings to a player.
notes=$(sed -n '0,/<\/release>/p' "$metainfo" | sed -n '/<release /,/<\/release>/p' | sed -n '/<p>/,/<\/p>/p' | tr -s ' \n' ' ')
for what in "in English" "Pegs told apart by shape" "record of every game"; do
    check "the release notes name \"$what\"" grep -qF "$what" <<<"$notes"
done

# The listing validates alone and together with the desktop entry it launches and that entry's
# icon; it names the installed command, rates its content, and reads in Thai as in English.
element() { sed -n "s|^ *<$1>\\(.*\\)</${1%% *}> *\$|\\1|p" "$metainfo"; }
check "metainfo validates" appstreamcli validate --no-net "$metainfo"
# Debian 12's appstreamcli (0.16) does not know AppStream 1.0's <developer> yet and says so as an
# info, "unknown-tag developer"; anything else it says is a fault.
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/validate.log" 2>&1 || true
check "metainfo validates pedantically with nothing but the newer developer element to note" \
    test "$(grep -E '^[EWIP]: ' "$work/validate.log")" = "I: $PKGTEST_APP_ID:$(grep -n '<developer id=' "$metainfo" | cut -d: -f1): unknown-tag developer"
check "metainfo names the developer in both forms" \
    test "$(element developer_name)" = "$(sed -n '/<developer id="[a-z.]*">/,/<\/developer>/s|^ *<name>\(.*\)</name>$|\1|p' "$metainfo")"
check "metainfo supports the keyboard and pointing controls" \
    test "$(sed -n '/<supports>/,/<\/supports>/s|^ *<control>\(.*\)</control>$|\1|p' "$metainfo" | sort | tr '\n' ' ')" = "keyboard pointing "
check "installed listing, desktop entry and icons validate together" appstreamcli validate-tree --no-net "$prefix"
check "metainfo provides the installed command" test -x "$prefix/$PKGTEST_BINDIR/$(element binary)"
check "metainfo has an OARS content rating" grep -q '<content_rating type="oars-1.1"' "$metainfo"
check "metainfo has a Thai name" test -n "$(element 'name xml:lang="th"')"
check "metainfo has a Thai summary" is_thai "$(element 'summary xml:lang="th"')"
check "every paragraph of the description has a Thai one" \
    test "$(grep -c '<p>' "$metainfo")" = "$(grep -c '<p xml:lang="th">' "$metainfo")"
th_paragraphs=$(sed -n '/<p xml:lang="th">/,/<\/p>/p' "$metainfo")
check "the Thai paragraphs are Thai" is_thai "$th_paragraphs"
check "the Thai listing puts the hall of fame's name in quotation marks" grep -qF "“ประวัติคนเก่ง”" <<<"$th_paragraphs"

# The Thai manual page's words for the home directory and for its diagnostics.
zcat "$man/th/man6/tovrask.6.gz" >"$work/th.6"
check "the Thai page says โฮมไดเรกทอรี for the home directory" \
    test "$(grep -c 'โฮมไดเรกทอรี' "$work/th.6")" -ge 1 -a "$(grep -c 'ไดเรกทอรีบ้าน' "$work/th.6")" = 0
check "the Thai page's diagnostics are headed ข้อความแจ้งข้อผิดพลาด" grep -qx '\.SH ข้อความแจ้งข้อผิดพลาด' "$work/th.6"
finish
