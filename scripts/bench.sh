#!/usr/bin/env bash
# Builds and runs the benchmarks and prints one table (median, min and max of repeated runs,
# each row beside a floor measured in the same run). It measures; it never fails on a figure.
#
#   scripts/bench.sh [--quick] [--startup] [--build-dir DIR]
#
# Default: about eleven minutes (the clock drift row runs ten minutes of play, in the background
# of the others). --quick: about two minutes, fewer repeats and shorter windows (said in the table).
# --startup: only the start-up against the Thai floor (22 rounds, about three minutes).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

quick=0
startup_only=0
build="$top/build-bench"
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --startup) startup_only=1 ;;
    --build-dir) build="$2"; shift ;;
    *) echo "usage: $0 [--quick] [--startup] [--build-dir DIR]" >&2; exit 2 ;;
  esac
  shift
done

if [ $quick -eq 1 ]; then
  startups=5; repeats=1; window_s=20; drift_s=60; drift_runs=2; games=100
else
  startups=10; repeats=3; window_s=60; drift_s=600; drift_runs=3; games=300
fi
settle_s=3
# Rounds of the start-up against the Thai floor, in every mode: the figures it gives are ratios
# of medians, and fewer rounds let one slow start move them.
thai_rounds=22

"$top/scripts/deps.sh" --test
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVRASK_BUILD_BENCH=ON >/dev/null
targets=(tovrask bench_floor bench_floor_thai bench_xwatch bench_response bench_drift bench_parts bench_cue bench_review bench_record)
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}" >/dev/null

work="$(mktemp -d /tmp/tovrask-bench.XXXXXX)"
started=()
cleanup() {
  for pid in "${started[@]}" $(cat "$work/pids" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -z "${BENCH_KEEP:-}" ]; then rm -rf "$work"; else echo "bench: kept $work" >&2; fi
}
trap cleanup EXIT

# The game runs in a copy of its run directory, so that nothing it writes lands in the build.
rundir="$work/run"
mkdir -p "$rundir"
if [ -d "$build/run" ]; then cp -a "$build/run/." "$rundir/"; fi
# No sound server: the game finds no wave device and plays no cue.
export PULSE_SERVER="unix:$work/no-such-server"
export XDG_RUNTIME_DIR="$work/xdg"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# start_xvfb NAME: starts an X server on a display it picks itself (so that other runs beside this
# one never collide) and sets the variable NAME to that display.
start_xvfb() {
  local numfile="$work/xvfb.$1"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  local xpid=$!
  started+=($xpid)
  for _ in $(seq 200); do
    kill -0 "$xpid" 2>/dev/null || break
    if grep -q . "$numfile" 2>/dev/null; then
      printf -v "$1" ':%s' "$(head -n1 "$numfile")"
      DISPLAY="${!1}" xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.05
  done
  echo "bench: Xvfb did not start" >&2
  exit 1
}
start_xvfb dpy_ours
start_xvfb dpy_floor

# launch DISPLAY PROGRAM [ARG...]: starts it in the run directory; prints
# "pid wid map paint statusfile" (the status file says how the program ended, once it has).
launches=0
launch() {
  local dpy="$1"; shift
  launches=$((launches + 1))
  local st="$work/status.$BASHPID.$launches"
  local out
  out="$(DISPLAY="$dpy" "$build/bench_xwatch" launch --dir "$rundir" --log "$work/app.log" \
    --status "$st" -- "$@")" || true
  local pid wid map paint
  pid="$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$out")"
  wid="$(sed -n 's/.*wid=\([0-9a-fx]*\).*/\1/p' <<<"$out")"
  map="$(sed -n 's/.*map_ms=\([0-9.]*\).*/\1/p' <<<"$out")"
  paint="$(sed -n 's/.*paint_ms=\([0-9.]*\).*/\1/p' <<<"$out")"
  echo "$pid" >>"$work/pids"
  echo "${pid:-0} ${wid:-0} ${map:--} ${paint:--} $st"
}
# alive PID STATUSFILE WHAT: true while the program runs; otherwise notes how it ended.
alive() {
  if [ "$1" != 0 ] && kill -0 "$1" 2>/dev/null; then return 0; fi
  sleep 0.2
  local by="by someone else"
  grep -qx "$1" "$work/stopped" 2>/dev/null && by="by this script's own stop"
  echo "${3}: pid $1 ended ($(cat "$2" 2>/dev/null || echo 'did not start'), $by); run not counted" \
    >>"$work/lost"
  return 1
}
stop() {
  echo "$1" >>"$work/stopped"
  kill "$1" 2>/dev/null || true
  while kill -0 "$1" 2>/dev/null; do sleep 0.05; done
}

# CPU of a process so far, in ms: utime+stime (10 ms steps) and the scheduler's own account,
# summed over its threads (nanoseconds).
tck="$(getconf CLK_TCK)"
cpu_ticks_ms() { awk -v t="$tck" '{ sub(/^.*\) /, ""); print ($12 + $13) * 1000 / t }' "/proc/$1/stat"; }
# The scheduler's account is per thread: a snapshot is "tid:ns ..." and the difference of two
# counts each thread still alive from where it stood (new threads from zero), so that a thread
# ending within the window does not take its earlier time away.
cpu_sched_snap() {
  local f out=""
  for f in /proc/"$1"/task/*; do out+="${f##*/}:$(cut -d' ' -f1 "$f/schedstat" 2>/dev/null) "; done
  echo "$out"
}
cpu_sched_delta_ms() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, x, " "); for (i = 1; i <= n; i++) { split(x[i], kv, ":"); was[kv[1]] = kv[2] }
    n = split(b, y, " "); for (i = 1; i <= n; i++) { split(y[i], kv, ":"); s += kv[2] - was[kv[1]] }
    printf "%.3f\n", s / 1e6 }'
}
mem_kib() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
private_kib() { awk '$1 == "Private_Dirty:" { print $2 }' "/proc/$1/smaps_rollup"; }

# The clock in the game's time label: a fingerprint of the panel's top, where the label is.
label_print() { DISPLAY="$dpy_ours" "$build/bench_xwatch" checksum "$1" 0 200 133 70; }

echo "bench: $(date -u +%FT%TZ); quick=$quick; results in the table below" >&2

# 0. Start-up against the Thai floor, before anything else loads the machine: the game and the
# floor in turn on the same display, each timed from exec to its window mapped, then, once idle,
# its resident memory and its threads.
thai_round() { # PROGRAM FILE WHAT
  local pid map st
  read -r pid _ map _ st < <(launch "$dpy_ours" "$1")
  if [ "$map" = - ]; then
    echo "$3: no window mapped ($(cat "$st" 2>/dev/null || echo '?'))" >>"$work/lost"
  else
    sleep "$settle_s"
    if alive "$pid" "$st" "$3, once idle"; then
      echo "$map $(mem_kib "$pid" VmRSS) $(find "/proc/$pid/task" -mindepth 1 -maxdepth 1 | wc -l)" >>"$work/$2"
    fi
  fi
  [ "$pid" != 0 ] && stop "$pid"
}
: >"$work/th_ours"; : >"$work/th_floor"
for r in $(seq "$thai_rounds"); do
  thai_round "$build/tovrask" th_ours "tovrask, round $r"
  thai_round "$build/bench_floor_thai" th_floor "Thai floor, round $r"
done

if [ $startup_only -eq 0 ]; then
# 1. Clock drift, in the background for the whole run: several games side by side.
drift_pids=()
for r in $(seq "$drift_runs"); do
  "$build/bench_drift" --seconds "$drift_s" >"$work/drift.$r" 2>/dev/null &
  drift_pids+=($!); started+=($!)
done

# 2. Start-up, ours and the floor taking turns on the same display.
: >"$work/su_map"; : >"$work/su_paint"; : >"$work/sf_map"; : >"$work/sf_paint"
for r in $(seq "$startups"); do
  read -r pid _ map paint st < <(launch "$dpy_ours" "$build/tovrask")
  if [ "$paint" != - ]; then echo "$map" >>"$work/su_map"; echo "$paint" >>"$work/su_paint"
  else echo "tovrask start-up $r: no window painted ($(cat "$st" 2>/dev/null || echo '?'))" >>"$work/lost"; fi
  [ "$pid" != 0 ] && stop "$pid"
  read -r pid _ map paint st < <(launch "$dpy_ours" "$build/bench_floor")
  if [ "$paint" != - ]; then echo "$map" >>"$work/sf_map"; echo "$paint" >>"$work/sf_paint"; fi
  [ "$pid" != 0 ] && stop "$pid"
done

# 3. Response to a drop, in process.
"$build/bench_response" --games "$games" >"$work/response" 2>/dev/null || true

# The review of an eight-line game and its floor, the hall of fame, each in fresh processes.
for r in 1 2 3 4 5; do
  "$build/bench_review" --repeats 10 >"$work/review.$r" 2>/dev/null || true
  "$build/bench_review" --floor --repeats 10 >"$work/review_floor.$r" 2>/dev/null || true
done

# The record window over an everyday record and a very long one, each in fresh processes.
for r in 1 2 3 4 5; do
  "$build/bench_record" --games 200 --repeats 10 >"$work/record.$r" 2>/dev/null || true
  "$build/bench_record" --games 100000 --repeats 10 >"$work/record_long.$r" 2>/dev/null || true
done

# Where the window's start-up goes, in fresh processes (offscreen).
for r in 1 2 3; do "$build/bench_parts" --repeats 10 >"$work/parts.$r" 2>/dev/null || true; done

# 4. Cue latency, in process against a null sink of a sound server of our own.
if [ -x "$build/bench_cue" ]; then
  pulse="$work/pulse"
  mkdir -p "$pulse/home" && mkdir -p -m 700 "$pulse/run"
  HOME="$pulse/home" XDG_RUNTIME_DIR="$pulse/run" PULSE_SERVER= \
    pulseaudio --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
      --use-pid-file=false -n --load="module-null-sink sink_name=test_null" \
      --load="module-native-protocol-unix auth-anonymous=1 socket=$pulse/pulse.sock" \
      >"$pulse/server.log" 2>&1 &
  pulse_pid=$!; started+=($pulse_pid)
  for _ in $(seq 100); do [ -S "$pulse/pulse.sock" ] && break; sleep 0.05; done
  PULSE_SERVER="unix:$pulse/pulse.sock" XDG_RUNTIME_DIR="$pulse/run" \
    "$build/bench_cue" --dir "$rundir" --repeats "$((games / 15))" >"$work/cue" 2>"$work/cue.err" || true
  stop "$pulse_pid"
fi

# 5. Memory once idle and CPU over time: ours on one display, the floor on the other, at once.
ours_cost() {
  for r in $(seq "$repeats"); do
    local pid wid st a b c d before after
    read -r pid wid _ _ st < <(launch "$dpy_ours" "$build/tovrask")
    sleep "$settle_s"
    alive "$pid" "$st" "tovrask, run $r, start-up" || continue
    echo "$(mem_kib "$pid" VmRSS) $(mem_kib "$pid" VmHWM) $(private_kib "$pid")" >>"$work/ou_mem"
    a="$(cpu_ticks_ms "$pid")"; b="$(cpu_sched_snap "$pid")"
    sleep "$window_s"
    alive "$pid" "$st" "tovrask, run $r, idle" || continue
    c="$(cpu_ticks_ms "$pid")"; d="$(cpu_sched_delta_ms "$b" "$(cpu_sched_snap "$pid")")"
    echo "$a $c 0 $d" >>"$work/ou_idle"
    DISPLAY="$dpy_ours" xdotool windowfocus --sync "$wid" key F2 || true
    sleep 1.5
    alive "$pid" "$st" "tovrask, run $r, F2" || continue
    before="$(label_print "$wid" || true)"
    a="$(cpu_ticks_ms "$pid")"; b="$(cpu_sched_snap "$pid")"
    sleep "$window_s"
    alive "$pid" "$st" "tovrask, run $r, game" || continue
    c="$(cpu_ticks_ms "$pid")"; d="$(cpu_sched_delta_ms "$b" "$(cpu_sched_snap "$pid")")"
    after="$(label_print "$wid" || true)"
    if [ -n "$before" ] && [ "$before" != "$after" ]; then echo "$a $c 0 $d" >>"$work/ou_game"
    else echo "tovrask, run $r: the time label did not change after F2; run not counted" >>"$work/lost"; fi
    stop "$pid"
  done
}
floor_cost() {
  for r in $(seq "$repeats"); do
    local pid st a b c d
    read -r pid _ _ _ st < <(launch "$dpy_floor" "$build/bench_floor")
    sleep "$settle_s"
    if alive "$pid" "$st" "floor, run $r, start-up"; then
      echo "$(mem_kib "$pid" VmRSS) $(mem_kib "$pid" VmHWM) $(private_kib "$pid")" >>"$work/fl_mem"
      a="$(cpu_ticks_ms "$pid")"; b="$(cpu_sched_snap "$pid")"
      sleep "$window_s"
      if alive "$pid" "$st" "floor, run $r, idle"; then
        c="$(cpu_ticks_ms "$pid")"; d="$(cpu_sched_delta_ms "$b" "$(cpu_sched_snap "$pid")")"
        echo "$a $c 0 $d" >>"$work/fl_idle"
      fi
      stop "$pid"
    fi
    read -r pid _ _ _ st < <(launch "$dpy_floor" "$build/bench_floor" --tick)
    sleep 1.5
    alive "$pid" "$st" "floor --tick, run $r" || continue
    a="$(cpu_ticks_ms "$pid")"; b="$(cpu_sched_snap "$pid")"
    sleep "$window_s"
    alive "$pid" "$st" "floor --tick, run $r" || continue
    c="$(cpu_ticks_ms "$pid")"; d="$(cpu_sched_delta_ms "$b" "$(cpu_sched_snap "$pid")")"
    echo "$a $c 0 $d" >>"$work/fl_game"
    stop "$pid"
  done
}
: >"$work/ou_mem"; : >"$work/ou_idle"; : >"$work/ou_game"
: >"$work/fl_mem"; : >"$work/fl_idle"; : >"$work/fl_game"
ours_cost & oc=$!; started+=($oc)
floor_cost & fc=$!; started+=($fc)
wait "$oc" "$fc" || true
for p in "${drift_pids[@]}"; do wait "$p" || true; done
fi

# ---- the table ----
# stats: samples on stdin, one a line -> "median min max n" (or "- - - 0").
stats() {
  sort -g | awk '{ a[NR] = $1 } END {
    if (NR == 0) { print "- - - 0"; exit }
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%.3f %.3f %.3f %d\n", m, a[1], a[NR], NR }'
}
# column N of a file, optionally scaled: col FILE N [FACTOR]
col() { awk -v n="$2" -v f="${3:-1}" '{ print $n * f }' "$1"; }
# CPU used in a window, scaled to 60 s: diff FILE FIRST SECOND
per_min() { awk -v a="$2" -v b="$3" -v w="$window_s" '{ print ($b - $a) * 60 / w }' "$1"; }
# a row of an in-process program: rowof FILE KEY -> "median min max n"
rowof() { awk -v k="$2" '$1 == "ROW" && $2 == k { print $3, $4, $5, $6; found = 1 } END { if (!found) print "- - - 0" }' "$1" 2>/dev/null || echo "- - - 0"; }
# the samples of one key over several runs of an in-process program
samples() { cat "$@" 2>/dev/null | awk -v k="$KEY" '$1 == "ROW" && $2 == k { print $3 }'; }

fmt() { # value -> at most 4 significant figures, "-" kept
  awk -v v="$1" 'BEGIN { if (v == "-") print "-"; else if (v + 0 == 0) print "0"; else {
    a = (v < 0) ? -v : v; d = (a >= 1000) ? 0 : (a >= 100) ? 1 : (a >= 10) ? 2 : 3; printf "%.*f\n", d, v } }'
}
line() { # label unit "ours stats" "floor stats" [note]
  local label="$1" unit="$2" note="${5:-}"
  read -r om omin omax on <<<"$3"
  read -r fm fmin fmax fn <<<"$4"
  local ratio="-"
  if [ "$om" != "-" ] && [ "$fm" != "-" ]; then
    ratio="$(awk -v a="$om" -v b="$fm" 'BEGIN { if (b + 0 == 0) print "-"; else printf "%.2f\n", a / b }')"
  fi
  printf "%-46s %-4s %9s %9s %9s %4s | %9s %9s %9s %4s | %6s  %s\n" "$label" "$unit" \
    "$(fmt "$om")" "$(fmt "$omin")" "$(fmt "$omax")" "$on" \
    "$(fmt "$fm")" "$(fmt "$fmin")" "$(fmt "$fmax")" "$fn" "$ratio" "$note"
}
none="- - - 0"

commit="$(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo '?')"
cpu="$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
mem="$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
echo
echo "Tovrask benchmarks  $(date -u +%F' '%H:%M)Z  commit $commit  $(nproc) x $cpu, $mem load avg $(cut -d" " -f1-3 /proc/loadavg)  $( [ $quick -eq 1 ] && echo '(--quick)')$( [ $startup_only -eq 1 ] && echo '(--startup)')"
printf "%-46s %-4s %9s %9s %9s %4s | %9s %9s %9s %4s | %6s  %s\n" "row" "unit" \
  "median" "min" "max" "n" "floor med" "min" "max" "n" "ratio" "floor / note"
printf -- '-%.0s' $(seq 146); echo
thai="the Thai floor: menus, clock, wrapped text"
line "start-up: exec -> window mapped, 1 run" ms "$(col "$work/th_ours" 1 | stats)" \
  "$(col "$work/th_floor" 1 | stats)" "$thai; $thai_rounds rounds in turn"
line "  its memory once idle: VmRSS" MiB "$(col "$work/th_ours" 2 0.0009765625 | stats)" \
  "$(col "$work/th_floor" 2 0.0009765625 | stats)" "$thai; ${settle_s} s after start"
line "  its threads once idle" n "$(col "$work/th_ours" 3 | stats)" \
  "$(col "$work/th_floor" 3 | stats)" "$thai; /proc/PID/task"
if [ $startup_only -eq 1 ]; then
  if [ -s "$work/lost" ]; then echo; echo "Runs not counted:"; sed 's/^/  /' "$work/lost"; fi
  exit 0
fi
line "start-up: exec -> window mapped" ms "$(stats <"$work/su_map")" "$(stats <"$work/sf_map")" \
  "empty QWidget 408x510"
line "start-up: exec -> window painted" ms "$(stats <"$work/su_paint")" "$(stats <"$work/sf_paint")" \
  "empty QWidget 408x510"
line "memory once idle: VmRSS" MiB "$(col "$work/ou_mem" 1 0.0009765625 | stats)" \
  "$(col "$work/fl_mem" 1 0.0009765625 | stats)" "empty QWidget, ${settle_s} s after start"
line "memory once idle: VmHWM" MiB "$(col "$work/ou_mem" 2 0.0009765625 | stats)" \
  "$(col "$work/fl_mem" 2 0.0009765625 | stats)" "empty QWidget, ${settle_s} s after start"
line "memory once idle: private dirty" MiB "$(col "$work/ou_mem" 3 0.0009765625 | stats)" \
  "$(col "$work/fl_mem" 3 0.0009765625 | stats)" "empty QWidget; smaps_rollup"
line "CPU per 60 s idle (utime+stime)" ms "$(per_min "$work/ou_idle" 1 2 | stats)" \
  "$(per_min "$work/fl_idle" 1 2 | stats)" "empty QWidget; ${window_s} s windows, 10 ms steps"
line "CPU per 60 s idle (scheduler)" ms "$(per_min "$work/ou_idle" 3 4 | stats)" \
  "$(per_min "$work/fl_idle" 3 4 | stats)" "empty QWidget; all threads, ns account"
line "CPU per 60 s of a game (utime+stime)" ms "$(per_min "$work/ou_game" 1 2 | stats)" \
  "$(per_min "$work/fl_game" 1 2 | stats)" "a label rewritten each second; after F2"
line "CPU per 60 s of a game (scheduler)" ms "$(per_min "$work/ou_game" 3 4 | stats)" \
  "$(per_min "$work/fl_game" 3 4 | stats)" "a label rewritten each second"
line "response: 4th drop -> pegs painted" ms "$(rowof "$work/response" response)" \
  "$(rowof "$work/response" response_floor)" "repaint of the 4 pegs alone; offscreen"
line "new game: the start command (F2)" ms "$(rowof "$work/response" newgame)" "$none" \
  "no floor; offscreen"
line "review: 8-line game, first in a run" ms "$(KEY=review_first samples "$work"/review.* | stats)" \
  "$(KEY=hall_first samples "$work"/review_floor.* | stats)" "hall-of-fame window, first in a run"
line "  of which the analysis (score table)" ms "$(KEY=review_analysis_first samples "$work"/review.* | stats)" \
  "$none" "the table of 1680 x 1680 scores, once a run"
line "  of which the reference strategy" ms "$(KEY=review_reference_first samples "$work"/review.* | stats)" \
  "$none" "played against every code, once a run"
line "  of which the window built and painted" ms "$(KEY=review_window_first samples "$work"/review.* | stats)" \
  "$none" "offscreen"
line "review: 8-line game, later in the run" ms "$(KEY=review_warm samples "$work"/review.* | stats)" \
  "$(KEY=hall_warm samples "$work"/review_floor.* | stats)" "hall-of-fame window again"
line "record: 200 games, first in a run" ms "$(KEY=record_first samples "$work"/record.* | stats)" \
  "$(KEY=hall_first samples "$work"/review_floor.* | stats)" "hall-of-fame window, first in a run"
line "record: 200 games, later in the run" ms "$(KEY=record_warm samples "$work"/record.* | stats)" \
  "$(KEY=hall_warm samples "$work"/review_floor.* | stats)" "hall-of-fame window again"
line "record: 100,000 games, first in a run" ms "$(KEY=record_first samples "$work"/record_long.* | stats)" \
  "$(KEY=hall_first samples "$work"/review_floor.* | stats)" "hall-of-fame window, first in a run"
line "  of which the file read, later" ms "$(KEY=record_read_warm samples "$work"/record_long.* | stats)" \
  "$none" "1.4 MB, read and parsed by hand"
line "  of which the figures, later" ms "$(KEY=record_figures_warm samples "$work"/record_long.* | stats)" \
  "$none" "streaks, bars, par, median"
line "record: 100,000 games, later in the run" ms "$(KEY=record_warm samples "$work"/record_long.* | stats)" \
  "$(KEY=hall_warm samples "$work"/review_floor.* | stats)" "hall-of-fame window again"
if [ -s "$work/cue" ]; then
  line "cue: PlayWave -> first samples to server" ms "$(rowof "$work/cue" cue)" \
    "$(rowof "$work/cue" cue_floor)" "$(awk -F'\t' '$1 == "NOTE" { print $2 }' "$work/cue")"
else
  line "cue: PlayWave -> first samples to server" ms "$none" "$none" "not measured: $(
    if [ -s "$work/cue.err" ]; then tail -1 "$work/cue.err"; else echo "no real audio path built"; fi)"
fi
KEY=drift
line "  of which PlayWave itself returns" ms "$(rowof "$work/cue" cue_call)" "$none" \
  "reads and checks the file, opens the sink"
line "  a sink in push mode, first block at once" ms "$(rowof "$work/cue" cue_push)" "$none" \
  "for comparison: pull mode waits one period"
line "clock drift: last tick late after ${drift_s} s" ms "$(KEY=drift samples "$work"/drift.* | stats)" \
  "$(KEY=drift_floor samples "$work"/drift.* | stats)" "bare precise 1000 ms timer, same loop"
line "game clock - wall time at ${drift_s} s" s "$(KEY=drift_clock samples "$work"/drift.* | stats)" \
  "$none" "nMinute*60+nSecond - elapsed"

echo
echo "Start-up of the window, piece by piece (in process, offscreen; 3 fresh processes; cold = first use):"
for key in app_ctor_first form1_ctor_first form1_first_paint form1_ctor_warm icon decode_all_built decode_all_xpm; do
  case $key in
    app_ctor_first) label="QApplication constructed (cold)" ;;
    form1_ctor_first) label="Form1 constructed (cold: fonts, Thai, pictures)" ;;
    form1_first_paint) label="Form1 shown and first painted (cold)" ;;
    form1_ctor_warm) label="Form1 constructed again (warm)" ;;
    icon) label="LoadAppIcon (the 48 px emblem)" ;;
    decode_all_built) label="all pictures decoded, as built (PNG)" ;;
    decode_all_xpm) label="the same pixels decoded as XPM" ;;
  esac
  line "  $label" ms "$(KEY=$key samples "$work"/parts.* | stats)" "$none"
done
if [ -s "$work/lost" ]; then
  echo
  echo "Runs not counted:"
  sed 's/^/  /' "$work/lost"
  echo "  (the game's own output: $(tail -3 "$work/app.log" 2>/dev/null | tr '\n' ' '))"
fi
