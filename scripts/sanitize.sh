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

# Every report ends the program with a failure, and leaks are reported at exit. Reports go to
# files as well as to the exit code, so that one from a program whose exit nobody checks (the
# game under the end-to-end tests, a helper the tests kill) still fails the run. The
# suppressions hold only leaks inside system libraries that keep memory to the end by design.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
supp="$top/tests/hardening/lsan.supp"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=86:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"

# Left out: the packaging tests, which build and install a release package of their own rather
# than test the instrumented programs, and the Wine tests, whose Windows program is cross-built
# without sanitizers and whose interpreter side the sound tests here already cover.
echo "== sanitize: running the tests (all but the packaging and wine labels)"
status=0
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -LE 'packaging|wine' "$@" || status=$?

if [ -n "$(ls -A "$reports")" ]; then
  status=1
  for r in "$reports"/*; do
    echo "---- sanitizer report $r ----"
    head -n 60 "$r"
  done
fi
echo "== sanitize: $( [ $status -eq 0 ] && echo "clean" || echo "FAILED" )" \
     "with $cxx in $((SECONDS - started)) s"
exit $status
