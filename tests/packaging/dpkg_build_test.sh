# Holds that dpkg-buildpackage builds the source and binary packages from a copy of the tree, with
# the tests that need no display run under debhelper, and leaves nothing in the tree or beside it.
# The packages stay in PKGTEST_PACKAGE_DIR for the lintian and install tests. Needs no root.
source "$(dirname "$0")/lib.sh"
require dpkg-buildpackage dpkg-dev
require dh debhelper
out=$PKGTEST_PACKAGE_DIR
src="$out/tovrask-$PKGTEST_VERSION"
rm -rf -- "$out"
mkdir -p -- "$src"

# The copy: what git would commit from the working tree (tracked files as they stand and new files
# not ignored), or without git the tree less its build folders.
top=$PKGTEST_SOURCE_DIR
# What dpkg-buildpackage writes beside a tree it builds (other files there may come and go).
beside() { ls -A -- "$(dirname -- "$top")" | grep -E '^tovrask[-_].*\.(deb|ddeb|dsc|tar\.[a-z0-9]+|changes|buildinfo)$' | sort || true; }
tree_state() { git -C "$top" status --porcelain --ignored=matching -- . ':!build*' 2>/dev/null || true; }
beside_before=$(beside)
state_before=$(tree_state)
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$top" && git ls-files -z -c -o --exclude-standard | while IFS= read -r -d '' f; do
        [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done | tar --null -T - -cf -) | tar -C "$src" -xf -
else
    tar -C "$top" --exclude='./build*' -cf - . | tar -C "$src" -xf -
fi

status=0
(cd "$src" && dpkg-buildpackage -us -uc -jauto) >"$out/build.log" 2>&1 || status=$?
check "dpkg-buildpackage -us -uc succeeds (status $status)" test "$status" = 0
[ "$status" = 0 ] || tail -n 60 "$out/build.log" >&2
arch=$(dpkg --print-architecture)
for f in "tovrask_$PKGTEST_VERSION.dsc" "tovrask_$PKGTEST_VERSION.tar.xz" \
         "tovrask_${PKGTEST_VERSION}_$arch.deb" "tovrask_${PKGTEST_VERSION}_$arch.changes"; do
    check "it makes $f" test -f "$out/$f"
done
check "the source package is native version $PKGTEST_VERSION" \
    grep -qxF "Format: 3.0 (native)" "$out/tovrask_$PKGTEST_VERSION.dsc"

# Under debhelper exactly the tests labelled offscreen ran, and passed: ctest's summary counts
# them, and names no other label.
offscreen=$(cd "$PKGTEST_BUILD_DIR" && ctest -N -L offscreen | sed -n 's/^Total Tests: //p')
check "dh_auto_test ran the $offscreen offscreen tests and all passed" \
    grep -qxF "100% tests passed, 0 tests failed out of $offscreen" "$out/build.log"
labels=$(sed -n '/^Label Time Summary:/,/^$/p' "$out/build.log" | awk 'NF > 1 && $1 != "Label" { print $1 }' | sort -u | tr '\n' ' ')
check "dh_auto_test ran no test of another label (saw: $labels)" test "$labels" = "offscreen "

# Debian's build flags reached the compiler and the linker.
compile=$(grep -m1 -E '/main\.cpp\.o -c ' "$out/build.log" || true)
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -O2; do
    check "the game is compiled with $flag" grep -qF -- " $flag " <<<"$compile "
done
core=$(grep -E 'tovrask_core\.dir/.*\.cpp\.o -c ' "$out/build.log" || true)
unfortified=$(grep -vF -- " -D_FORTIFY_SOURCE=2 " <<<"$core" | grep -oE '[^ ]+\.cpp\.o -c' | head -n 3 | tr '\n' ' ' || true)
check "every source of the game's core is compiled with -D_FORTIFY_SOURCE=2 (not: $unfortified)" \
    test -n "$core" -a -z "$unfortified"
link=$(grep -m1 -E ' -o tovrask ' "$out/build.log" || true)
check "the game is linked with -z now" grep -qF -- "-Wl,-z,now" <<<"$link"

check "the source tree is as it was" test "$(tree_state)" = "$state_before"
check "nothing is left beside the source tree" test "$(beside)" = "$beside_before"
finish
