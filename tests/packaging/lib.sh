# Helpers shared by the packaging tests (sourced by bash).
set -euo pipefail

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# check DESCRIPTION COMMAND...: runs the command as a test condition.
check() {
    local what=$1; shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
    if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
    echo "all checks passed"
}

# require COMMAND PACKAGE: fails the test at once when COMMAND is missing, naming its Debian package.
require() {
    command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (scripts/deps.sh --test installs $2)" >&2; exit 1; }
}

# A work folder whose name has spaces, as a player's might, removed when the test ends.
make_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/tovrask pkg.XXXXXX")
    trap 'cleanup_work' EXIT
}
cleanup_work() {
    chmod -R u+w -- "$work" 2>/dev/null || true
    rm -rf -- "$work"
}

# install_to PREFIX: installs the build into PREFIX, failing the test with the log when it cannot.
install_to() {
    if ! "$PKGTEST_CMAKE" --install "$PKGTEST_BUILD_DIR" --prefix "$1" >"$work/install.log" 2>&1; then
        cat "$work/install.log" >&2
        echo "FAIL: cmake --install into $1" >&2
        exit 1
    fi
}

# find_package_files: sets deb and changes to the binary package and the .changes file that the
# packaging_dpkg_build test made in PKGTEST_PACKAGE_DIR, failing the test when they are not there.
find_package_files() {
    deb="$PKGTEST_PACKAGE_DIR/tovrask_${PKGTEST_VERSION}_$(dpkg --print-architecture).deb"
    changes="${deb%.deb}.changes"
    [ -f "$deb" ] && [ -f "$changes" ] || { echo "FAIL: no $deb and $changes (packaging_dpkg_build makes them)" >&2; exit 1; }
}

# desktop_value FILE KEY: the value of KEY in the [Desktop Entry] group.
desktop_value() {
    awk -v key="$2" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

# desktop_exec_words FILE: the words of the Exec key, one per line, after the value's and the
# Exec key's own unquoting; fails on field codes, which this entry must not need.
desktop_exec_words() {
    local value
    value=$(desktop_value "$1" Exec)
    value=${value//\\\\/\\}
    case ${value//%%/} in *%*) echo "field code in Exec=$value" >&2; return 1 ;; esac
    value=${value//%%/%}
    # The Exec quoting is the shell's double quoting with " ` $ \ escaped, so the shell reads it.
    eval "set -- $value"
    printf '%s\n' "$@"
}

# is_thai TEXT: whether TEXT has a Thai letter (U+0E01..U+0E5B: in UTF-8, the bytes E0 B8 or E0 B9).
is_thai() { LC_ALL=C grep -q $'\xe0[\xb8\xb9]' <<<"$1"; }

# png_size FILE: "WIDTH HEIGHT" from the PNG header, or nothing for a file that is no PNG.
png_size() {
    local magic
    magic=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "$magic" = 89504e470d0a1a0a ] || return 0
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

waves=(start.wav guess.wav timeup.wav exit.wav)
