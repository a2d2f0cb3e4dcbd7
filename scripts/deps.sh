#!/usr/bin/env bash
# Installs the Debian packages the game, its build and its tests need, skipping what is already there.
set -euo pipefail

# What building and playing the game needs; the English translation is compiled with Qt's
# LinguistTools (the CMake package in qt6-tools-dev, lupdate and lrelease in qt6-l10n-tools).
GAME_PKGS=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev libgl-dev
           qt6-tools-dev qt6-l10n-tools
           qt6-qpa-plugins fonts-thai-tlwg fonts-liberation)
# What the tests need on top: a real X display, real input, screenshots, a window manager
# and a sound server with a null sink; the benchmarks' X client sees a window painted
# through the DAMAGE extension (libxcb-damage0-dev); the Debian package needs dpkg-shlibdeps
# (dpkg-dev, which reads binaries with file) and the desktop entry desktop-file-validate.
# The fuzz targets need clang with libFuzzer and the sanitizer run times (libclang-rt-14-dev);
# the hall-of-fame fault tests mark files immutable with chattr (e2fsprogs); the hall-of-fame
# end-to-end test types on a Thai keyboard layout (setxkbmap, and the layout in xkb-data).
# The keyboard game reads the board as a screen reader does, over the accessibility bus on a
# private session bus (dbus-x11, at-spi2-core, python3-pyatspi), and is played under a real
# screen reader, Orca (orca), with its speech output off. The package checks run
# Debian's lintian, appstreamcli (appstream) and man (man-db). The Windows layer is built with
# the mingw-w64 cross compiler and run under Wine (wine64). The Wayland end-to-end test runs
# the game (qt6-wayland) on a headless compositor (sway), takes screenshots with grim, and
# builds its own virtual keyboard and pointer (libwayland-dev, wayland-scanner from
# libwayland-bin, libxkbcommon-dev for the Thai keymap, pkg-config to find them). The Debian
# package is built with dpkg-buildpackage and debhelper (debhelper), and its installed game is
# checked with hardening-check (devscripts). The Windows files' manifest and version resource
# are read back with python3-pefile; the signing test makes a throwaway certificate with openssl.
TEST_PKGS=(xvfb xdotool x11-utils openbox imagemagick pulseaudio pulseaudio-utils
           libxcb-damage0-dev dpkg-dev file desktop-file-utils
           clang libclang-rt-14-dev e2fsprogs x11-xkb-utils xkb-data
           dbus-x11 at-spi2-core python3-pyatspi orca
           lintian appstream man-db
           g++-mingw-w64-x86-64-posix wine64
           sway grim qt6-wayland libwayland-dev libwayland-bin libxkbcommon-dev pkg-config
           debhelper devscripts python3-pefile openssl)

# What the Windows build needs (scripts/windows.sh): the host's lrelease for the translation,
# the mingw-w64 compilers, dpkg-source to unpack Debian's qt6-base source, Wine to run the
# build-time generators, ImageMagick for the icon, NSIS for the installer, zip for the portable
# folder, python3 for the notices and osslsigncode to sign them when a certificate is given.
WIN_PKGS=(cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools
          gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          dpkg-dev wine64 imagemagick nsis zip python3 osslsigncode)

want=("${GAME_PKGS[@]}")
case "${1:-}" in
  --test) want+=("${TEST_PKGS[@]}" "${WIN_PKGS[@]}") ;;
  --windows) want=("${WIN_PKGS[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
