#!/usr/bin/env python3
"""Writes the notices of what the Windows packages ship beside the game: NOTICES.txt and a
licenses/ folder, from the attribution files of the Qt source the build used and from the
Debian copyright files of the mingw-w64 run-time libraries.

  notices.py --qt-source DIR --qt-prefix DIR --qt-package "qt6-base 6.4.2+dfsg-10"
             --qt-options FILE --stage DIR DLL...

DLL... are the run-time libraries copied from the cross compiler's folders; the Debian package
that holds each one names its copyright file. Every part of Qt that has an attribution file in
the modules the build includes must be decided on below: a new Qt with a new part stops the
build until it is.
"""

import argparse
import glob
import json
import os
import re
import subprocess
import sys

# Every Id of a qt_attribution.json in qtbase, with what brings it into this build: a list of
# features (a leading "!" for a feature that must be off) that must all hold in the installed
# Qt, or None with the reason it is never in a Windows build of Core, Gui and Widgets.
PARTS = {
    # Qt Core
    "blake2": ["!system_libb2"],
    "doubleconversion": ["doubleconversion", "!system_doubleconversion"],
    "easing": ["easingcurve"],
    "md4": [],
    "md5": [],
    "sha1": [],
    "rfc6234": [],
    "sha3_endian": [],
    "sha3_keccak": [],
    "siphash": [],
    "pcre2": ["pcre2", "!system_pcre2"],
    "pcre2-sljit": ["pcre2", "!system_pcre2"],
    "tinycbor": ["cborstreamreader"],
    "zlib": ["!system_zlib"],
    "unicode-character-database": [],
    "unicode-cldr": [],
    "forkfd": None,  # Unix only
    "qeventdispatcher_cf": None,  # macOS only
    # Qt Gui
    "harfbuzz-ng": ["harfbuzz", "!system_harfbuzz"],
    "libpng": ["png", "!system_png"],
    "md4c": ["textmarkdownreader", "!system_textmarkdownreader"],
    "freetype": ["freetype", "!system_freetype"],
    "freetype-zlib": ["freetype", "!system_freetype"],
    "freetype-bdf": ["freetype", "!system_freetype"],
    "freetype-pcf": ["freetype", "!system_freetype"],
    "libjpeg": ["jpeg", "!system_jpeg"],
    "icc-sRGB-color-profile": ["pdf"],
    "aglfn": ["pdf"],
    "grayraster": [],
    "smooth-scaling-algorithm": [],
    "xserverhelper": [],
    "webgradients": [],
    "pixman": ["neon"],
    "opengl-headers": ["opengl"],
    "opengl-es2-headers": ["opengles2"],
    # Modules and platforms the build leaves out
    "psl": None,  # Qt Network
    "libpsl": None,  # Qt Network
    "libdbus-1-headers": None,  # Qt D-Bus
    "xcb-xinput": None,  # the X11 platform
    "cocoa-platform-plugin": None,  # macOS
    "android-native-style": None,  # Android
    "android-gradle-wrapper": None,  # Android
    "vera_font": None,  # WebAssembly
    "dejayvu": None,  # WebAssembly
}

# Attribution files of tests and build tools, which ship nothing.
NOT_SHIPPED = ("tests/", "cmake/", "src/testlib/")


def read_features(prefix):
    """The features of the installed Qt: name -> on/off, from its config headers and its module
    files."""
    features = {}
    for header in glob.glob(os.path.join(prefix, "include", "**", "qt*-config*.h"), recursive=True):
        with open(header, encoding="utf-8") as f:
            for m in re.finditer(r"^#define QT_FEATURE_(\w+) (-?1)$", f.read(), re.M):
                features[m.group(1)] = m.group(2) == "1"
    for pri in glob.glob(os.path.join(prefix, "mkspecs", "modules", "qt_lib_*.pri")):
        with open(pri, encoding="utf-8") as f:
            for m in re.finditer(r"^QT\.\w+\.(enabled|disabled)_features\s*=(.*)$", f.read(), re.M):
                for name in m.group(2).split():
                    features.setdefault(name.replace("-", "_"), m.group(1) == "enabled")
    return features


def holds(condition, features):
    for feature in condition:
        want = not feature.startswith("!")
        if features.get(feature.lstrip("!"), False) != want:
            return False
    return True


def attributions(source):
    for path in sorted(glob.glob(os.path.join(source, "**", "qt_attribution.json"), recursive=True)):
        relative = os.path.relpath(path, source)
        if relative.startswith(NOT_SHIPPED):
            continue
        with open(path, encoding="utf-8") as f:
            entries = json.loads(f.read(), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            yield os.path.dirname(path), entry


def write_text(path, text):
    """A text for Windows: UTF-8 with a byte-order mark, so Notepad reads it so, and CRLF."""
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    with open(path, "w", encoding="utf-8-sig", newline="") as f:
        f.write(text)


def copy_licence(source_path, stage, name):
    with open(source_path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    write_text(os.path.join(stage, "licenses", name), text)
    return "licenses\\" + name


def owning_package(path):
    out = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)], capture_output=True,
                         text=True, check=True).stdout
    return out.split(":", 1)[0].split(",")[0].strip()


def package_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                          text=True, check=True).stdout.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qt-source", required=True)
    parser.add_argument("--qt-prefix", required=True)
    parser.add_argument("--qt-package", required=True)
    parser.add_argument("--qt-options", required=True)
    parser.add_argument("--stage", required=True)
    parser.add_argument("dlls", nargs="*")
    args = parser.parse_args()

    features = read_features(args.qt_prefix)
    os.makedirs(os.path.join(args.stage, "licenses"), exist_ok=True)
    with open(args.qt_options, encoding="utf-8") as f:
        options = [line.strip() for line in f if line.strip()]
    package, debian_version = args.qt_package.split()

    out = []
    out.append("Tovrask for Windows: notices of the software shipped with it")
    out.append("=" * 62)
    out.append("")
    out.append("Tovrask itself is free software under the MIT licence (LICENSE.txt).")
    out.append("Beside it, this folder holds libraries by others, each under its own licence;")
    out.append("their licence texts are in the folder licenses\\.")
    out.append("")

    # Qt
    qt_licences = [copy_licence(os.path.join(args.qt_source, "LICENSES", name), args.stage,
                                "qt-" + name)
                   for name in ("LGPL-3.0-only.txt", "GPL-3.0-only.txt")]
    qt_version = debian_version.split("+")[0].split("-")[0]
    out.append("Qt %s (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll," % qt_version)
    out.append("styles\\qwindowsvistastyle.dll)")
    out.append("-" * 40)
    out.append("Copyright (C) The Qt Company Ltd. and other contributors.")
    out.append("Licence: GNU Lesser General Public License version 3 (LGPL-3.0-only), which builds")
    out.append("on the GNU General Public License version 3: " + ", ".join(qt_licences) + ".")
    out.append("You may replace these libraries with other builds of Qt %s; the game loads" % qt_version)
    out.append("them from this folder.")
    out.append("")
    out.append("Source: the Debian source package %s, version %s, as Debian publishes it" % (package, debian_version))
    out.append("(with Debian's patches applied), from any Debian mirror or from")
    out.append("https://snapshot.debian.org/package/%s/%s/" % (package, debian_version))
    out.append("(apt-get source %s=%s). It is built for Windows with mingw-w64 by" % (package, debian_version))
    out.append("scripts/windows.sh of the Tovrask source, with these CMake options:")
    for option in options:
        out.append("    " + option)
    out.append("")

    out.append("Third-party parts built into that Qt")
    out.append("-" * 40)
    seen = set()
    for directory, entry in attributions(args.qt_source):
        part = entry.get("Id", "")
        # Qt's Vulkan parts (its registry of the Vulkan API and its memory allocator) all come
        # with the vulkan feature.
        if part.lower().startswith("vulkan"):
            PARTS.setdefault(part, ["vulkan"])
        if part not in PARTS:
            sys.exit("notices.py: Qt part %r (%s) is in no list: decide whether the build includes it"
                     % (part, os.path.relpath(directory, args.qt_source)))
        condition = PARTS[part]
        if condition is None or not holds(condition, features) or part in seen:
            continue
        seen.add(part)
        files = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if entry.get("LicenseFile") else [])
        texts = [copy_licence(os.path.join(directory, name), args.stage,
                              "qt-%s-%s.txt" % (part, os.path.basename(name).rsplit(".", 1)[0]))
                 for name in files]
        title = entry.get("Name", part)
        if entry.get("Version"):
            title += " " + entry["Version"]
        out.append(title)
        if entry.get("QtUsage"):
            out.append("  " + " ".join(entry["QtUsage"].split()))
        if entry.get("Copyright"):
            for line in entry["Copyright"].strip().splitlines():
                out.append("  " + line.strip())
        out.append("  Licence: %s%s" % (entry.get("License", entry.get("LicenseId", "")),
                                       (" (" + ", ".join(texts) + ")") if texts else ""))
        out.append("")

    # The mingw-w64 run-time libraries, by the Debian package that holds each.
    by_package = {}
    for dll in args.dlls:
        by_package.setdefault(owning_package(dll), []).append(os.path.basename(dll))
    for package_name in sorted(by_package):
        dlls = sorted(by_package[package_name])
        copyright_file = "/usr/share/doc/%s/copyright" % package_name
        text = copy_licence(copyright_file, args.stage, package_name + ".txt")
        out.append("%s (Debian package %s %s)" % (", ".join(dlls), package_name,
                                                  package_version(package_name)))
        out.append("-" * 40)
        if any(d.startswith(("libgcc", "libstdc++")) for d in dlls):
            out.append("The GCC run-time libraries: GNU General Public License version 3 with the GCC")
            out.append("Runtime Library Exception, version 3.1.")
        if any(d.startswith("libwinpthread") for d in dlls):
            out.append("winpthreads, of the mingw-w64 project: MIT and BSD-style licences.")
        out.append("Debian's copyright file of the package, with every licence it names: " + text + ".")
        out.append("")
    # The GPL-3 text itself, which Debian's copyright files name by reference.
    copy_licence("/usr/share/common-licenses/GPL-3", args.stage, "GPL-3.txt")
    out.append("The GNU General Public License version 3, which Debian's copyright files name:")
    out.append("licenses\\GPL-3.txt.")

    write_text(os.path.join(args.stage, "NOTICES.txt"), "\n".join(out) + "\n")


if __name__ == "__main__":
    main()
