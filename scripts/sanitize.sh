#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# them; any sanitizer report fails the run. Usage: scripts/sanitize.sh [gcc|clang] [ctest args...]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-asan"

compiler="${1:-gcc}"
[ $# -gt 0 ] && shift
case "$compiler" in
  gcc)   cxx=g++ ;;
  clang) cxx=clang++ ;;
  *) echo "sanitize.sh: unknown compiler '$compiler' (gcc or clang)" >&2; exit 2 ;;
esac
if ! command -v "$cxx" >/dev/null; then
  echo "sanitize.sh: $cxx is not installed (scripts/deps.sh --test installs it)" >&2
  exit 2
fi

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
started=$SECONDS

# A build directory made by the other compiler cannot be reused.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "CMAKE_CXX_COMPILER:.*$cxx\$" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
echo "== sanitize: configuring $build with $cxx"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$cxx" \
  -DTOVRASK_WERROR=ON -DTOVRASK_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
echo "== sanitize: building"
cmake --build "$build" --parallel "$(nproc)"

# Every report ends the program with a failure, and leaks are reported at exit. The
# suppressions hold only leaks inside system libraries that outlive main by design.
supp="$top/tests/hardening/lsan.supp"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=86:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:detect_invalid_pointer_pairs=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"

# Left out: the end-to-end tests (the game under Xvfb, minutes per scenario when instrumented,
# and what they check of the screen the unit tests already hold) and the packaging tests
# (they build and install a release package, not the instrumented one).
echo "== sanitize: running the tests (not the e2e and packaging labels)"
status=0
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -LE 'e2e|packaging' "$@" || status=$?

echo "== sanitize: $( [ $status -eq 0 ] && echo "clean" || echo "FAILED (ctest exit $status)" )" \
     "with $cxx in $((SECONDS - started)) s; reports are in the failing tests' output above"
exit $status
