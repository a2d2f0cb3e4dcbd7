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
    test "$(grep -m1 '<release ' "$metainfo" | tr -s ' ')" = " <release version=\"$PKGTEST_VERSION\" date=\"$released\"/>"

# The listing validates alone and together with the desktop entry it launches and that entry's
# icon; it names the installed command, rates its content, and reads in Thai as in English.
check "metainfo validates" appstreamcli validate --no-net "$metainfo"
check "installed listing, desktop entry and icons validate together" appstreamcli validate-tree --no-net "$prefix"
element() { sed -n "s|^ *<$1>\\(.*\\)</${1%% *}> *\$|\\1|p" "$metainfo"; }
check "metainfo provides the installed command" test -x "$prefix/$PKGTEST_BINDIR/$(element binary)"
check "metainfo has an OARS content rating" grep -q '<content_rating type="oars-1.1"' "$metainfo"
check "metainfo has a Thai name" test -n "$(element 'name xml:lang="th"')"
check "metainfo has a Thai summary" is_thai "$(element 'summary xml:lang="th"')"
check "every paragraph of the description has a Thai one" \
    test "$(grep -c '<p>' "$metainfo")" = "$(grep -c '<p xml:lang="th">' "$metainfo")"
th_paragraphs=$(sed -n '/<p xml:lang="th">/,/<\/p>/p' "$metainfo")
check "the Thai paragraphs are Thai" is_thai "$th_paragraphs"
finish
