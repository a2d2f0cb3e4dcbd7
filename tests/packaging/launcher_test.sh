# Holds that the installed launcher gives each player a data folder of their own, fills in only
# missing files, never touches the prefix, and starts the game there by exec.
source "$(dirname "$0")/lib.sh"
make_work
prefix="$work/pre fix"
install_to "$prefix"
bin="$prefix/$PKGTEST_BINDIR/tovrask"
installed="$prefix/$PKGTEST_DATADIR/tovrask"

# A stand-in for the game in the test prefix: it tells where it runs, as which process, with what.
cat >"$prefix/$PKGTEST_GAMEDIR/tovrask" <<'STANDIN'
#!/bin/sh
printf 'game=%s\n' "$$"
printf 'cwd=%s\n' "$(pwd -P)"
printf 'args=%s\n' "$#"
STANDIN
chmod 0555 "$prefix/$PKGTEST_GAMEDIR/tovrask"

# A player may not write to the prefix; the launcher must not need to (root would be let through,
# so the prefix is also compared before and after).
chmod -R a-w "$prefix"
snapshot() { find "$prefix" -printf '%P %y %s %m %T@\n' | sort; }
before=$(snapshot)

# launch [VAR=VALUE...] [-- COMMAND]: runs the launcher (or COMMAND) in an otherwise empty
# environment; sets out, err and status. "outer" is the pid that the launcher's exec keeps.
launch() {
    local vars=() cmd=("$bin")
    while [ $# -gt 0 ]; do
        if [ "$1" = -- ]; then shift; cmd=("$@"); break; fi
        vars+=("$1"); shift
    done
    status=0
    out=$(cd "$work/cwd" && env -i PATH=/usr/bin:/bin "${vars[@]}" sh -c 'echo "outer=$$"; exec "$@"' sh "${cmd[@]}" 2>"$work/err") || status=$?
    err=$(cat "$work/err")
}
field() { sed -n "s/^$1=//p" <<<"$out"; }
mkdir -p "$work/cwd" "$work/home one" "$work/home two" "$work/xdg data"

# First run: the folder is made and filled from the installed copies, and the game runs in it.
launch "HOME=$work/home one" "XDG_DATA_HOME=$work/xdg data" -- "$bin" --some-qt-option
data="$work/xdg data/tovrask"
check "first run succeeds" test "$status" = 0
check "first run makes the data folder" test -d "$data"
check "data folder is private to the player" test "$(stat -c %a "$data")" = 700
for f in "${waves[@]}" HISCORE.TXT; do
    check "first run copies $f" cmp -s "$installed/$f" "$data/$f"
done
check "copied table is writable by the player" test -w "$data/HISCORE.TXT" -a "$(stat -c %a "$data/HISCORE.TXT")" = 644
check "no part files are left behind" test -z "$(find "$data" -name '.*')"
check "game runs in the data folder" test "$(field cwd)" = "$(cd -P "$data" && pwd)"
check "launcher execs the game" test -n "$(field game)" -a "$(field game)" = "$(field outer)"
check "arguments reach the game" test "$(field args)" = 1
check "nothing is made in HOME when XDG_DATA_HOME is set" test ! -e "$work/home one/.local"

# Second run after the player's table changed and a sound went missing: the table stays, the
# sound comes back.
chmod u+w "$data/HISCORE.TXT"
printf '"00:42","Somchai"\n' >"$data/HISCORE.TXT"
rm "$data/guess.wav"
launch "HOME=$work/home one" "XDG_DATA_HOME=$work/xdg data"
check "second run succeeds" test "$status" = 0
check "second run keeps the player's table" test "$(cat "$data/HISCORE.TXT")" = '"00:42","Somchai"'
check "second run restores a missing sound" cmp -s "$installed/guess.wav" "$data/guess.wav"
check "second run runs the game in the same folder" test "$(field cwd)" = "$(cd -P "$data" && pwd)"
check "data folder holds exactly the game's files" test "$(ls "$data" | sort | tr '\n' ' ')" = "HISCORE.TXT exit.wav guess.wav start.wav timeup.wav "

# Without XDG_DATA_HOME (or with a relative one, which the base directory rules ignore) the folder
# is ~/.local/share/tovrask, and two players keep two tables.
launch "HOME=$work/home one"
one="$work/home one/.local/share/tovrask"
check "HOME fallback runs the game in ~/.local/share/tovrask" test "$status" = 0 -a "$(field cwd)" = "$(cd -P "$one" && pwd)"
printf '"01:00","Player one"\n' >"$one/HISCORE.TXT"
launch "HOME=$work/home two" "XDG_DATA_HOME=relative/dir"
two="$work/home two/.local/share/tovrask"
check "relative XDG_DATA_HOME is ignored" test "$status" = 0 -a "$(field cwd)" = "$(cd -P "$two" && pwd)"
check "relative XDG_DATA_HOME makes no folder" test ! -e "$work/cwd/relative"
check "second player starts from the starter table" cmp -s "$installed/HISCORE.TXT" "$two/HISCORE.TXT"
check "first player's table is untouched" test "$(cat "$one/HISCORE.TXT")" = '"01:00","Player one"'

# Started by name through PATH, from a symbolic link elsewhere, it still finds the prefix.
mkdir -p "$work/links"
ln -s "$bin" "$work/links/tovrask"
launch "HOME=$work/home two" "PATH=$work/links:/usr/bin:/bin" -- tovrask
check "launcher runs through a symbolic link found in PATH" test "$status" = 0 -a "$(field cwd)" = "$(cd -P "$two" && pwd)"

# No usable home: a clear error, no game, and no folder made anywhere (not in / either).
root_had=$(test -e /.local && echo yes || echo no)
launch
check "no HOME nor XDG_DATA_HOME fails" test "$status" != 0
check "no HOME nor XDG_DATA_HOME says why" grep -q 'HOME' <<<"$err"
check "no HOME nor XDG_DATA_HOME starts no game" test -z "$(field cwd)"
check "no HOME nor XDG_DATA_HOME makes nothing in the current directory" test -z "$(ls -A "$work/cwd")"
check "no HOME nor XDG_DATA_HOME makes nothing in /" test "$root_had" = yes -o ! -e /.local
launch "HOME=$work/no such home"
check "missing home directory fails" test "$status" != 0 -a -z "$(field cwd)"
check "missing home directory is not made" test ! -e "$work/no such home"
check "missing home directory is named" grep -q 'no such home' <<<"$err"

check "runs leave the install prefix as it was" test "$(snapshot)" = "$before"

# An upgrade that changes a sound: the next start brings the new sound into the player's folder,
# and leaves the player's table byte for byte as it was (and the same file).
chmod u+w "$installed" "$installed/exit.wav"
printf 'new cue' >>"$installed/exit.wav"
cp -p "$one/HISCORE.TXT" "$work/table.before"
table_inode=$(stat -c %i "$one/HISCORE.TXT")
launch "HOME=$work/home one"
check "start after an upgrade succeeds" test "$status" = 0
check "start after an upgrade brings the changed sound" cmp -s "$installed/exit.wav" "$one/exit.wav"
check "start after an upgrade keeps the other sounds" cmp -s "$installed/start.wav" "$one/start.wav"
check "start after an upgrade leaves the table byte for byte" cmp -s "$work/table.before" "$one/HISCORE.TXT"
check "start after an upgrade leaves the table the same file" test "$(stat -c %i "$one/HISCORE.TXT")" = "$table_inode"
check "start after an upgrade leaves no part files behind" test -z "$(find "$one" -name '.*')"

# A damaged install is reported, not half-run.
rm "$installed/timeup.wav"
launch "XDG_DATA_HOME=$work/xdg fresh"
check "missing installed file fails" test "$status" != 0 -a -z "$(field cwd)"
check "missing installed file is named" grep -q 'timeup.wav' <<<"$err"
finish
