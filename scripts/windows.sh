#!/usr/bin/env bash
# Builds the game for 64-bit Windows from this tree with Debian's own packages: mingw-w64, a
# Windows Qt cross-built once from Debian's qt6-base source package (kept in a cache outside
# the clone), Wine to run the build-time generators, and NSIS for the installer.
#
# Writes dist/tovrask-<version>-win64.zip (a portable folder), dist/tovrask-<version>-setup.exe
# (an installer) and dist/SHA256SUMS over the two, and keeps the staged folder at
# build-win/dist/tovrask-<version>-win64/.
#
#   TOVRASK_WIN_CACHE  where the Windows Qt is built and kept (default ~/.cache/tovrask)
#   TOVRASK_WIN_JOBS   parallel build jobs (default: the number of cores)
#   TOVRASK_WIN_BUILD_DIR, TOVRASK_WIN_DIST_DIR  where it builds and packs (default build-win/
#                      and dist/ of the tree)
#
# Signing (Authenticode, with osslsigncode) of tovrask.exe, the installer and its uninstaller,
# when a certificate is given; without one they are left unsigned, and the script says so:
#   TOVRASK_SIGN_PKCS12         a PKCS#12 file (.pfx, .p12) with the certificate and its key, or
#   TOVRASK_SIGN_CERT           the certificate (PEM or DER, with its chain) and
#   TOVRASK_SIGN_KEY            its private key (PEM or DER);
#   TOVRASK_SIGN_PASSWORD_FILE  a file holding the password of the PKCS#12 file or the key
#                               (never on a command line, never in the log);
#   TOVRASK_SIGN_TIMESTAMP      a time-stamping server's URL (optional).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cache="${TOVRASK_WIN_CACHE:-$HOME/.cache/tovrask}"
jobs="${TOVRASK_WIN_JOBS:-$(nproc)}"
toolchain="$top/packaging/windows/mingw-w64-x86_64.cmake"
say() { printf 'windows.sh: %s\n' "$*"; }

"$top/scripts/deps.sh" --windows
mkdir -p "$cache"

# --- Signing -------------------------------------------------------------------------------
sign_args=()
if [ -n "${TOVRASK_SIGN_PKCS12:-}" ]; then
  [ -r "$TOVRASK_SIGN_PKCS12" ] || { say "TOVRASK_SIGN_PKCS12: cannot read $TOVRASK_SIGN_PKCS12"; exit 1; }
  sign_args=(-pkcs12 "$TOVRASK_SIGN_PKCS12")
elif [ -n "${TOVRASK_SIGN_CERT:-}" ] || [ -n "${TOVRASK_SIGN_KEY:-}" ]; then
  [ -r "${TOVRASK_SIGN_CERT:-}" ] && [ -r "${TOVRASK_SIGN_KEY:-}" ] \
    || { say "TOVRASK_SIGN_CERT and TOVRASK_SIGN_KEY must both name readable files"; exit 1; }
  sign_args=(-certs "$TOVRASK_SIGN_CERT" -key "$TOVRASK_SIGN_KEY")
fi
if [ ${#sign_args[@]} -gt 0 ]; then
  if [ -n "${TOVRASK_SIGN_PASSWORD_FILE:-}" ]; then
    [ -r "$TOVRASK_SIGN_PASSWORD_FILE" ] \
      || { say "TOVRASK_SIGN_PASSWORD_FILE: cannot read $TOVRASK_SIGN_PASSWORD_FILE"; exit 1; }
    sign_args+=(-readpass "$TOVRASK_SIGN_PASSWORD_FILE")
  fi
  if [ -n "${TOVRASK_SIGN_TIMESTAMP:-}" ]; then sign_args+=(-ts "$TOVRASK_SIGN_TIMESTAMP"); fi
  sign_args+=(-h sha256 -n Tovrask)
  say "signing with ${TOVRASK_SIGN_PKCS12:-$TOVRASK_SIGN_CERT}"
else
  say "no signing certificate given (TOVRASK_SIGN_PKCS12, or TOVRASK_SIGN_CERT and TOVRASK_SIGN_KEY): tovrask.exe, the installer and its uninstaller stay UNSIGNED"
fi

# --- Qt for Windows -----------------------------------------------------------------------
# The same Qt as the host's tools (moc, rcc, uic run from /usr), from the same Debian source.
qt_debver="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
qt_ver="${qt_debver%%+*}"; qt_ver="${qt_ver%%-*}"

# Only what the game uses: Core, Gui and Widgets with the Windows platform and style plugins.
# OpenGL is off as a whole (the game paints with QPainter); direct2d stays, as the platform
# plugin's DirectWrite font database links through it. zlib, pcre2, harfbuzz and
# double-conversion are Qt's own copies; Debian's tarball has no wintab, hence no tablet events.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_zstd=OFF -DFEATURE_freetype=OFF -DFEATURE_jpeg=OFF -DFEATURE_tabletevent=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_direct2d=ON -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_png=OFF
)
qt_key="$( { echo "$qt_debver"; printf '%s\n' "${qt_options[@]}"; cat "$toolchain";
             x86_64-w64-mingw32-g++-posix -dumpfullversion;
             dpkg-query -W -f='${Version}\n' mingw-w64-x86-64-dev; } | sha256sum | cut -c1-12)"
qt_prefix="$cache/qt6-win64-$qt_ver-$qt_key"

# The source package from the machine's own Debian archive, through a private apt state so
# that the machine's own lists are left as they are. apt-get source checks the .dsc against
# the signed Release files as apt always does.
fetch_qt_source() {
  local apt="$cache/apt" codename list
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  mkdir -p "$apt/sources.list.d" "$apt/state/lists/partial" "$apt/cache/archives/partial"
  list="$apt/sources.list"
  # deb-src for every enabled Debian entry of the machine's own sources (one-line and deb822).
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk '$1 == "deb" { $1 = "deb-src"; print }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'function flush() {
             if (types ~ /(^| )deb( |$)/ && enabled != "no") {
               n = split(uris, u, " "); m = split(suites, s, " ");
               for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
                 print "deb-src" (signed != "" ? " [signed-by=" signed "]" : "") " " u[i] " " s[j] " " comps
             }
             types = uris = suites = comps = signed = enabled = ""
           }
           /^[ \t]*#/ { next }
           /^[ \t]*$/ { flush(); next }
           /^[ \t]/ { next }
           { key = tolower($1); sub(/:$/, "", key); val = $0; sub(/^[^:]*:[ \t]*/, "", val)
             if (key == "types") types = val; else if (key == "uris") uris = val
             else if (key == "suites") suites = val; else if (key == "components") comps = val
             else if (key == "signed-by" && val ~ /^\//) signed = val
             else if (key == "enabled") enabled = tolower(val) }
           END { flush() }' "$f"
    done
  } | awk -v c="$codename" '{ for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/ && $i ~ /:\/\//) break
                              s = $(i + 1); if (c == "" || s == c || index(s, c "-") == 1) print }' \
    | sort -u >"$list"
  [ -s "$list" ] || { say "no Debian entries in /etc/apt/sources.list*"; exit 1; }
  local aptopts=(-o "Dir::Etc::sourcelist=$list" -o "Dir::Etc::sourceparts=$apt/sources.list.d"
                 -o "Dir::State=$apt/state" -o "Dir::Cache=$apt/cache" -q)
  # As root, apt hands downloads to its _apt user, who cannot enter a private home's cache.
  if [ "$(id -u)" -eq 0 ] && ! su -s /bin/sh -c "test -x '$apt'" _apt 2>/dev/null; then
    aptopts+=(-o APT::Sandbox::User=root)
  fi
  say "fetching qt6-base $qt_debver from: $(awk '{ for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) break
                                                    printf "%s %s; ", $i, $(i + 1) }' "$list")"
  apt-get "${aptopts[@]}" update >/dev/null
  rm -rf "$cache/src.tmp"; mkdir -p "$cache/src.tmp"
  (cd "$cache/src.tmp" && apt-get "${aptopts[@]}" source "qt6-base=$qt_debver" >/dev/null)
  rm -rf "$cache/src/$qt_debver"; mkdir -p "$cache/src"
  mv "$cache/src.tmp" "$cache/src/$qt_debver"
}

build_qt() {
  local src build
  if [ ! -f "$cache/src/$qt_debver/.fetched" ]; then
    fetch_qt_source
    touch "$cache/src/$qt_debver/.fetched"
  fi
  src="$(find "$cache/src/$qt_debver" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
  build="$qt_prefix.build"
  say "building Qt $qt_ver for Windows into $qt_prefix (once; -j$jobs)"
  rm -rf "$qt_prefix"
  mkdir -p "$build" "$qt_prefix"
  # The toolchain goes with the Qt it built, so the cache stands on its own.
  cp "$toolchain" "$qt_prefix/mingw-w64-x86_64.cmake"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]}" >"$build/configure.log" 2>&1 \
    || { tail -n 40 "$build/configure.log"; say "Qt configure failed ($build/configure.log)"; exit 1; }
  # Qt's own warnings go to the log; the progress lines to the screen.
  if ! cmake --build "$build" --parallel "$jobs" 2>&1 | tee "$build/build.log" \
       | grep --line-buffered -E '^\[[0-9]+/[0-9]+\]'; then
    grep -E -B2 -A20 'FAILED:|error:' "$build/build.log" | head -n 80
    say "Qt build failed ($build/build.log)"; exit 1
  fi
  cmake --install "$build" >/dev/null
  touch "$qt_prefix/.complete"
  rm -rf "$build"
}

# One build at a time per cache; a second run waits and then finds it done.
exec 9>"$cache/.lock"
flock 9
if [ -f "$qt_prefix/.complete" ]; then
  say "Qt $qt_ver for Windows: $qt_prefix"
else
  build_qt
fi
flock -u 9

# --- The game ------------------------------------------------------------------------------
gcc_dlls="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
mingw_dlls=/usr/x86_64-w64-mingw32/lib
build="${TOVRASK_WIN_BUILD_DIR:-$top/build-win}"
dist="${TOVRASK_WIN_DIST_DIR:-$top/dist}"
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
mkdir -p "$build"
# One run at a time in a clone too.
exec 8>"$build/.lock"
flock 8

# The build-time generators (pictures, cues, the starter table) are Windows programs too; they
# run under Wine in a prefix of the build's own, finding the Qt and mingw DLLs through WINEPATH.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# Its home is its own too, as Wine links the prefix's Desktop and Documents into HOME.
mkdir -p "$build/wine-home"
export WINEPREFIX="$build/wine" WINEDEBUG=-all HOME="$build/wine-home"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cat >"$build/wine-run.sh" <<WRAPPER
#!/bin/sh
# Runs a Windows program of the build under Wine (CMAKE_CROSSCOMPILING_EMULATOR).
export WINEPREFIX='$WINEPREFIX' HOME='$HOME' WINEDEBUG=-all WINEDLLOVERRIDES='$WINEDLLOVERRIDES'
export WINEPATH='$(winpath "$qt_prefix/bin");$(winpath "$gcc_dlls");$(winpath "$mingw_dlls")'
unset DISPLAY WAYLAND_DISPLAY
exec $wine64 "\$@"
WRAPPER
chmod +x "$build/wine-run.sh"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
if [ ! -f "$build/wine/.ready" ]; then
  say "making the build's Wine prefix"
  rm -rf "$WINEPREFIX"
  (unset DISPLAY WAYLAND_DISPLAY; "$wine64" wineboot --init >/dev/null 2>&1 && "$wineserver" -w)
  touch "$WINEPREFIX/.ready"
fi
# One server and Wine's services for the whole build, started before the generators, so that
# parallel steps do not race to start them, and with no output of the build's, which would keep
# a step open while they run.
"$wineserver" -p
"$wine64" wineboot </dev/null >/dev/null 2>&1

say "building the game for Windows into $build"
cmake -S "$top" -B "$build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DTOVRASK_WERROR=ON \
      -DTOVRASK_BUILD_TESTS=OFF -DTOVRASK_BUILD_BENCH=OFF \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$build/wine-run.sh" >/dev/null
cmake --build "$build" --parallel "$jobs"

# --- The portable folder -------------------------------------------------------------------
version="$(sed -n 's/^project(Tovrask VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")"
name="tovrask-$version-win64"
stage="$build/dist/$name"
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles" "$dist"
cp "$build/tovrask.exe" "$stage/"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"

# Every DLL the program and its plugins import, and what those import in turn, from the Windows
# Qt and mingw-w64; what is in neither is Windows' own: in Wine's system folder, or one of the
# API sets (api-ms-win-*) that the Windows loader maps to its own DLLs.
system32="$WINEPREFIX/drive_c/windows/system32"
declare -A seen=()
runtime_dlls=()
pending=("$stage/tovrask.exe" "$stage/platforms/qwindows.dll" "$stage/styles/qwindowsvistastyle.dll")
while [ ${#pending[@]} -gt 0 ]; do
  file="${pending[0]}"; pending=("${pending[@]:1}")
  while read -r dll; do
    key="${dll,,}"
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    found=
    for dir in "$qt_prefix/bin" "$gcc_dlls" "$mingw_dlls"; do
      [ -f "$dir/$dll" ] && { found="$dir/$dll"; break; }
    done
    if [ -n "$found" ]; then
      cp "$found" "$stage/"
      pending+=("$stage/$dll")
      [ "$dir" = "$qt_prefix/bin" ] || runtime_dlls+=("$found")
    elif [[ "$key" != api-ms-win-* && "$key" != ext-ms-* ]] \
         && ! find "$system32" -maxdepth 1 -iname "$dll" | grep -q .; then
      say "$file imports $dll, which is neither ours nor Windows'"; exit 1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
find "$stage" -iname '*.dll' -o -iname '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded

# sign.sh FILE signs FILE in place; makensis runs it on the uninstaller as it writes it.
cat >"$build/sign.sh" <<SIGN
#!/bin/sh
# Signs a Windows program of the build in place (Authenticode, osslsigncode).
set -e
rm -f "\$1.signed"
osslsigncode sign $(printf '%q ' "${sign_args[@]}") -in "\$1" -out "\$1.signed" >/dev/null
mv "\$1.signed" "\$1"
SIGN
chmod +x "$build/sign.sh"
if [ ${#sign_args[@]} -gt 0 ]; then "$build/sign.sh" "$stage/tovrask.exe"; fi

# The notices of what ships beside the game: Qt, the parts built into it, the run-time libraries.
# Their list and texts come from the very source Qt was built from, fetched again if it is gone.
if [ ! -f "$cache/src/$qt_debver/.fetched" ]; then
  fetch_qt_source
  touch "$cache/src/$qt_debver/.fetched"
fi
qt_src="$(find "$cache/src/$qt_debver" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
printf '%s\n' "${qt_options[@]}" >"$build/qt-options.txt"
/usr/bin/python3 "$top/packaging/windows/notices.py" --qt-source "$qt_src" --qt-prefix "$qt_prefix" \
  --qt-package "qt6-base $qt_debver" --qt-options "$build/qt-options.txt" --stage "$stage" \
  "${runtime_dlls[@]}"

cp "$build/run/start.wav" "$build/run/guess.wav" "$build/run/timeup.wav" "$build/run/exit.wav" "$stage/"
cp "$build/starter/HISCORE.TXT" "$stage/"
# Texts with Windows line ends; the read-me with a byte-order mark, so Notepad reads it as UTF-8.
sed 's/$/\r/' "$top/LICENSE" >"$stage/LICENSE.txt"
{ printf '\357\273\277'; sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$top/packaging/windows/README.txt"; } \
  >"$stage/README.txt"

zip_file="$dist/$name.zip"
rm -f "$zip_file"
(cd "$build/dist" && zip -q -r -9 -X "$zip_file" "$name")
say "wrote $zip_file ($(du -h "$zip_file" | cut -f1))"

# --- The installer -------------------------------------------------------------------------
nsis="$build/nsis"
mkdir -p "$nsis"
# The uninstaller removes the installed files one by one, then the folders they were in.
{
  (cd "$stage" && find . -type f | sed 's|^\./||' | sort) | while read -r f; do
    printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
  done
  (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while read -r d; do
    printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
  done
} >"$nsis/uninstall.nsh"
setup="$dist/tovrask-$version-setup.exe"
rm -f "$setup"
nsis_sign=()
if [ ${#sign_args[@]} -gt 0 ]; then nsis_sign=(-DSIGN_COMMAND="\"$build/sign.sh\" \"%1\""); fi
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$build/packaging/windows/tovrask.ico" \
         -DLICENCE="$stage/LICENSE.txt" -DUNINSTALL_LIST="$nsis/uninstall.nsh" -DOUTFILE="$setup" \
         -DWIZARD_BITMAP="$build/packaging/windows/wizard.bmp" "${nsis_sign[@]}" \
         "$top/packaging/windows/tovrask.nsi"
if [ ${#sign_args[@]} -gt 0 ]; then "$build/sign.sh" "$setup"; fi
say "wrote $setup ($(du -h "$setup" | cut -f1))"

# The checksums a download is checked against: sha256sum -c SHA256SUMS in dist/.
(cd "$dist" && sha256sum "$name.zip" "$(basename "$setup")" >SHA256SUMS)
say "wrote $dist/SHA256SUMS"
say "portable folder staged at $stage"
# Where the Windows tests of the Linux build find the two (scripts/test.sh reads it).
printf 'TOVRASK_WIN_DIST=%q\nTOVRASK_WIN_SETUP=%q\n' "$stage" "$setup" >"$build/outputs.sh"
