#!/usr/bin/env bash
# The English file is whole and up to date: lrelease finds every entry finished and translated,
# and lupdate, run over the game's sources into a copy, finds no text the file lacks and none it
# holds in vain.
#   ts_test.sh LUPDATE LRELEASE SOURCE_DIR TS_FILE
set -euo pipefail
lupdate="$1" lrelease="$2" top="$3" ts="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

out="$("$lrelease" "$ts" -qm "$work/en.qm" 2>&1)"
echo "$out"
if ! grep -Eq '\(([0-9]+) finished and 0 unfinished\)' <<<"$out" || grep -q 'untranslated' <<<"$out"; then
  echo "FAIL: the English file has unfinished or untranslated entries"; fail=1
fi
if grep -q 'type="unfinished"\|type="vanished"\|type="obsolete"' "$ts"; then
  grep -n 'type="' "$ts" | head
  echo "FAIL: entries not finished"; fail=1
fi

cp "$ts" "$work/check.ts"
out="$(cd "$top" && "$lupdate" -source-language th -locations none -no-obsolete -I "$top" \
         rules game hiscore runtime main.cpp -ts "$work/check.ts" 2>&1)"
echo "$out"
if ! grep -Eq '\(0 new and [0-9]+ already existing\)' <<<"$out"; then
  echo "FAIL: the code has texts the English file lacks: run the update_translations target"
  diff "$ts" "$work/check.ts" || true
  fail=1
fi
if grep -q 'obsolete' <<<"$out"; then
  echo "FAIL: the English file holds texts the code no longer has"; fail=1
fi
[ "$fail" -eq 0 ] && echo "the English file is whole and up to date"
exit "$fail"
