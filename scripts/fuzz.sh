#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each for a bounded
# time (FUZZ_SECONDS, 60 by default) from its seeds; any crash, hang, leak or sanitizer report
# fails the run and leaves the input in build-fuzz/fuzz/artifacts/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-fuzz"
secs="${FUZZ_SECONDS:-60}"
targets=(hiscore wave mci record)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/deps.sh --test installs it)" >&2
  exit 2
fi
if ! grep -q 'add_subdirectory(fuzz)' "$top/CMakeLists.txt"; then
  echo "fuzz.sh: the top-level CMakeLists.txt does not add fuzz/ under TOVRASK_FUZZ" >&2
  exit 2
fi

started=$SECONDS
echo "== fuzz: configuring $build with clang++"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTOVRASK_FUZZ=ON -DTOVRASK_BUILD_TESTS=OFF -DTOVRASK_BUILD_BENCH=OFF >/dev/null
echo "== fuzz: building"
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$top/tests/hardening/lsan.supp:print_suppressions=0"

# All targets run side by side; each grows its corpus in the build tree, never in the seeds.
out="$build/fuzz"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  rm -f "$out/artifacts/$t"/*
  regress="$top/tests/hardening/fixtures/fuzz/$t"
  dirs=("$out/corpus/$t" "$top/fuzz/$t")
  [ -d "$regress" ] && dirs+=("$regress")
  echo "== fuzz: $t for ${secs} s"
  "$out/fuzz_$t" -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/$t/" "${dirs[@]}" \
    >"$out/$t.log" 2>&1 &
  pids+=($!)
done

status=0
summary=()
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  rc=0
  wait "${pids[$i]}" || rc=$?
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || true)"
  if [ $rc -eq 0 ] && [ -z "$(ls -A "$out/artifacts/$t")" ]; then
    summary+=("  $t: clean, ${runs:-?} inputs run")
  else
    status=1
    summary+=("  $t: FAILED (exit $rc), input kept in $out/artifacts/$t/, log $out/$t.log;"
              "     once fixed, keep the input in tests/hardening/fixtures/fuzz/$t/ (tst_fuzz_replay)")
    echo "---- fuzz_$t log (last 60 lines) ----"
    tail -n 60 "$out/$t.log"
  fi
done

echo "== fuzz: summary after $((SECONDS - started)) s"
printf '%s\n' "${summary[@]}"
exit $status
