#!/usr/bin/python3
"""The Windows packages as a packager and a player receive them, read back from the built files.

  winpackage_test.py files STAGE DIST VERSION SOURCE
      tovrask.exe's manifest and version resource; the notices beside it, in the folder and in
      the zip; the checksums of dist/.
  winpackage_test.py installer-texts STAGE BUILD SOURCE
      the installer's Thai, built again from the same script with nothing compressed.
  winpackage_test.py qt-dpi STAGE
      (under Wine, in its sandbox) what Qt says about DPI awareness as the game starts.
  winpackage_test.py signing SOURCE WORK WINE64 WINESERVER
      (under Wine, in its sandbox) scripts/windows.sh given a throwaway certificate signs the
      program, the installer and the uninstaller the installer writes; the installed copy
      carries its notices; while it runs, an upgrade and an uninstall stop.
Prints "ok: ..." per check and "FAIL: ..." per failure; exits 1 on any failure.
"""

import glob
import fcntl
import os
import re
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
import zipfile

import pefile

failures = 0


def check(what, ok, detail=""):
    global failures
    if ok:
        print("ok: " + what)
    else:
        failures += 1
        print("FAIL: " + what + ((" (" + detail + ")") if detail else ""))
    return ok


def resources(pe, type_id):
    """The data of every resource of this type."""
    out = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return out
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != type_id:
            continue
        for name in entry.directory.entries:
            for lang in name.directory.entries:
                out.append(pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size))
    return out


def check_manifest(exe):
    pe = pefile.PE(exe)
    manifests = resources(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])
    if not check("tovrask.exe carries one application manifest", len(manifests) == 1,
                 "%d found" % len(manifests)):
        return
    root = ET.fromstring(manifests[0])
    ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
          "c": "urn:schemas-microsoft-com:compatibility.v1",
          "ws5": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
          "ws16": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
    level = root.find(".//v3:requestedExecutionLevel", ns)
    check("the manifest asks to run as the invoker", level is not None
          and level.get("level") == "asInvoker" and level.get("uiAccess", "false") == "false")
    systems = {e.get("Id").lower() for e in root.findall(".//c:supportedOS", ns)}
    check("the manifest names Windows 10 and 11 as supported",
          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in systems, str(systems))
    awareness = root.find(".//ws16:dpiAwareness", ns)
    legacy = root.find(".//ws5:dpiAware", ns)
    first = awareness.text.split(",")[0].strip() if awareness is not None else ""
    # Qt 6 asks for per-monitor awareness v2 at start; the manifest must say the same.
    check("the manifest declares per-monitor DPI awareness v2, as Qt sets it", first == "PerMonitorV2",
          first)
    check("the manifest declares per-monitor awareness to older Windows",
          legacy is not None and legacy.text.strip().lower() == "true/pm")


def check_version(exe, version):
    pe = pefile.PE(exe)
    tables = {}
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                tables[table.LangID.decode().upper()] = {k.decode(): v.decode() for k, v in table.entries.items()}
    check("the version resource has an English block (0409, Unicode)", "040904B0" in tables, str(tables.keys()))
    thai = [key for key in tables if key.startswith("041E")]
    check("the version resource has a Thai block (041E) beside it", len(thai) == 1, str(tables.keys()))
    for key, table in tables.items():
        check("block %s: CompanyName" % key, bool(table.get("CompanyName", "").strip()), str(table))
        check("block %s: ProductVersion and FileVersion %s" % (key, version),
              table.get("ProductVersion") == version and table.get("FileVersion") == version, str(table))
        check("block %s: ProductName Tovrask, OriginalFilename tovrask.exe" % key,
              table.get("ProductName") == "Tovrask" and table.get("OriginalFilename") == "tovrask.exe")
    for key in thai:
        check("the Thai block describes the game in Thai",
              re.search("[\u0e01-\u0e5b]", tables[key].get("FileDescription", "")) is not None,
              tables[key].get("FileDescription", ""))
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16]
    check("the fixed file version is %s" % version, ".".join(map(str, numbers)) == version, str(numbers))


def qt_options_of_the_script(source):
    """The options scripts/windows.sh builds Qt with, as the script lists them."""
    with open(os.path.join(source, "scripts", "windows.sh"), encoding="utf-8") as f:
        block = re.search(r"^qt_options=\((.*?)^\)", f.read(), re.S | re.M).group(1)
    return [word for word in block.split() if word.startswith("-D")]


def check_notices(folder, names, source, where):
    """NOTICES.txt and licenses/ in a folder: names is the set of its files (relative, '/')."""
    check(where + ": NOTICES.txt and LICENSE.txt are there",
          "NOTICES.txt" in names and "LICENSE.txt" in names)
    text = read_text(folder, "NOTICES.txt")
    if text is None:
        return
    text = " ".join(text.split())
    for part in ["Qt 6", "LGPL-3.0-only", "zlib", "PCRE2", "HarfBuzz", "LibPNG",
                 "Binary-Decimal and Decimal-Binary Conversion", "MD4C", "Unicode",
                 "GCC Runtime Library Exception", "winpthreads", "libgcc_s_seh-1.dll",
                 "libstdc++-6.dll", "libwinpthread-1.dll"]:
        check(where + ": the notices name " + part, part in text)
    check(where + ": the notices leave out what the build leaves out (FreeType, libjpeg, forkfd)",
          "FreeType 2" not in text.replace("rasterizer from FreeType 2", "")
          and "LibJPEG" not in text and "forkfd" not in text)
    debian = re.search(r"Debian source package qt6-base, version (\S+?),", text)
    check(where + ": the notices name the Debian source package of Qt and its version",
          debian is not None and debian.group(1) == installed_qt_source_version(),
          debian.group(1) if debian else "none")
    missing = [o for o in qt_options_of_the_script(source) if o not in text]
    check(where + ": the notices list every option scripts/windows.sh builds Qt with", not missing,
          " ".join(missing))
    named = {n.rstrip(".") for n in re.findall(r"licenses\\([\w.+-]+)", text)} - {""}
    present = {n.split("/", 1)[1] for n in names if n.startswith("licenses/")}
    check(where + ": every licence the notices name is in licenses/, and nothing else",
          named == present and len(named) >= 10,
          "named only: %s; present only: %s" % (sorted(named - present), sorted(present - named)))
    lgpl = read_text(folder, "licenses/qt-LGPL-3.0-only.txt") or ""
    check(where + ": the LGPL-3 text is whole", "GNU LESSER GENERAL PUBLIC LICENSE" in lgpl
          and "Version 3, 29 June 2007" in lgpl and len(lgpl) > 7000)
    gcc = [read_text(folder, "licenses/" + n) or "" for n in present if n.startswith("gcc-")]
    check(where + ": the GCC run time's licence with its exception is there",
          any("GCC RUNTIME LIBRARY EXCEPTION" in t.upper() for t in gcc))
    # Every DLL of Qt and of the run time that ships is named.
    dlls = {os.path.basename(n) for n in names if n.lower().endswith(".dll")}
    unnamed = [d for d in dlls if d not in text]
    check(where + ": every DLL shipped is named in the notices", not unnamed, " ".join(unnamed))


def read_text(folder, name):
    if isinstance(folder, zipfile.ZipFile):
        prefix = folder.namelist()[0].split("/", 1)[0] + "/"
        try:
            data = folder.read(prefix + name)
        except KeyError:
            return None
    else:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            data = f.read()
    return data.decode("utf-8-sig")


def installed_qt_source_version():
    return subprocess.run(["dpkg-query", "-W", "-f=${source:Version}", "qt6-base-dev"],
                          capture_output=True, text=True, check=True).stdout.strip()


def folder_names(folder):
    out = set()
    for path in glob.glob(os.path.join(folder, "**"), recursive=True):
        if os.path.isfile(path):
            out.add(os.path.relpath(path, folder).replace(os.sep, "/"))
    return out


def cmd_files(stage, dist, version, source):
    exe = os.path.join(stage, "tovrask.exe")
    check_manifest(exe)
    check_version(exe, version)
    check_notices(stage, folder_names(stage), source, "the portable folder")
    zip_path = os.path.join(dist, "tovrask-%s-win64.zip" % version)
    with zipfile.ZipFile(zip_path) as z:
        names = {n.split("/", 1)[1] for n in z.namelist() if not n.endswith("/")}
        check("the zip holds the staged folder, file for file", names == folder_names(stage),
              str(names ^ folder_names(stage)))
        check_notices(z, names, source, "the zip")
    sums = os.path.join(dist, "SHA256SUMS")
    listed = []
    if check("dist/ has SHA256SUMS", os.path.exists(sums)):
        with open(sums) as f:
            listed = sorted(line.split()[1].lstrip("*") for line in f if line.strip())
        check("SHA256SUMS covers the zip and the installer",
              listed == sorted(["tovrask-%s-win64.zip" % version, "tovrask-%s-setup.exe" % version]),
              str(listed))
        result = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=dist, capture_output=True, text=True)
        check("the files of dist/ match SHA256SUMS", result.returncode == 0, result.stdout + result.stderr)


def cmd_installer_texts(stage, build, source):
    out = os.path.join(build, "winpackage-uncompressed-setup.exe")
    result = subprocess.run(
        ["makensis", "-V1", "-DUNCOMPRESSED", "-DVERSION=0.0.0", "-DSTAGE=" + stage,
         "-DICON=" + os.path.join(build, "packaging", "windows", "tovrask.ico"),
         "-DLICENCE=" + os.path.join(stage, "LICENSE.txt"),
         "-DUNINSTALL_LIST=" + os.path.join(build, "nsis", "uninstall.nsh"),
         "-DWIZARD_BITMAP=" + os.path.join(build, "packaging", "windows", "wizard.bmp"),
         "-DOUTFILE=" + out, os.path.join(source, "packaging", "windows", "tovrask.nsi")],
        capture_output=True, text=True)
    if not check("makensis builds the installer uncompressed", result.returncode == 0,
                 (result.stdout + result.stderr)[-2000:]):
        return
    with open(out, "rb") as f:
        data = f.read()
    os.remove(out)
    # The stock wording that reads as "cancel the installation" for removing the program.
    misleading = "ยกเลิกการติดตั้ง"
    check("no Thai text of the installer or its uninstaller says \"%s\"" % misleading,
          misleading.encode("utf-16-le") not in data)
    check("the uninstaller's Thai says ถอนการติดตั้ง", "&ถอนการติดตั้ง".encode("utf-16-le") in data)
    # The stock Thai pages of Debian's NSIS with a run of Thai longer than a label's line: none
    # of them is left in the installer.
    stock = []
    for name in ("Thai.nsh", "Thai.nlf"):
        with open("/usr/share/nsis/Contrib/Language files/" + name, encoding="utf-8-sig") as f:
            stock += re.findall(r"[\u0e01-\u0e5b]{30,}", f.read())
    left = [s for s in stock if s.encode("utf-16-le") in data]
    shown_stock = [s for s in left if "รีบูท" in s or "ติดตั้งอัติโนมัติ" in s]
    check("the welcome page's stock Thai (cut off after \"ต้องทำการรี\") is gone", not shown_stock,
          " | ".join(shown_stock))
    check("the installer carries the game's own art", b"BM" in data and os.path.getsize(
        os.path.join(build, "packaging", "windows", "wizard.bmp")) > 150000)
    with open(os.path.join(build, "packaging", "windows", "wizard.bmp"), "rb") as f:
        bmp = f.read()
    width, height = int.from_bytes(bmp[18:22], "little"), int.from_bytes(bmp[22:26], "little", signed=True)
    check("the welcome and finish pages' picture is 164 x 314", (width, abs(height)) == (164, 314),
          "%dx%d" % (width, height))
    check("the picture is in the installer", bmp[54:4000] in data)


def claim_display():
    """A display number claimed among the test runs by a lock on a file of /tmp, which the system
    drops however this process ends; the file stays open (and locked) for the process's life.
    Inside Wine's network namespace the X server cannot tell a free display itself: its abstract
    sockets are the namespace's own, so -displayfd alone takes a number a server outside holds."""
    for n in range(100, 500):
        if os.path.exists("/tmp/.X%d-lock" % n):
            continue
        f = open("/tmp/tovrask-display-%d.lock" % n, "a")
        try:
            fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            f.close()
            continue
        return n, f
    raise SystemExit("FAIL: no display number free to claim")


def start_xvfb(work):
    """An X server on a display claimed for it; returns it and its display."""
    for _ in range(20):
        n, claim = claim_display()
        number = os.path.join(work, "display")
        with open(number, "w") as out:
            xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-displayfd", str(out.fileno()), "-screen",
                                     "0", "1024x768x24", "-nolisten", "tcp"], pass_fds=(out.fileno(),),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            with open(number) as f:
                text = f.read().strip()
            if text == str(n):
                xvfb.claim = claim
                return xvfb, ":" + text
            if xvfb.poll() is not None:
                break
            time.sleep(0.1)
        xvfb.kill()
        xvfb.wait()
        claim.close()
    raise SystemExit("FAIL: Xvfb did not start")


def game_log_once(folder, exe, env, seconds):
    """What the game writes to its log up to a few seconds after its window shows under Wine,
    and whether the window showed."""
    log = os.path.join(folder, exe + ".log")
    shown = False
    with open(log, "w") as out:
        game = subprocess.Popen(["/usr/lib/wine/wine64", exe], cwd=folder, env=env, stdout=out,
                                stderr=subprocess.STDOUT)
        # A loaded machine may take far longer than usual to bring the window up: what Qt says at
        # start is all said once the window is there.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and game.poll() is None:
            found = subprocess.run(["xdotool", "search", "--name", "^Tovrask$"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if found.returncode == 0:
                shown = True
                break
            time.sleep(0.2)
        time.sleep(seconds)
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=env)
        game.wait(timeout=20)
    with open(log, encoding="utf-8", errors="replace") as f:
        return [line.rstrip() for line in f if not line.startswith(("0", "wine:"))], shown


def game_log(folder, exe, env, seconds=2):
    """The game's log of a start whose window showed. Under heavy load Wine now and then fails
    to make any window at all (CreateWindowEx fails), which says nothing of the program: such a
    start is tried again, up to three times in all."""
    for _ in range(3):
        lines, shown = game_log_once(folder, exe, env, seconds)
        if shown:
            return lines
        print("  (no window came up under Wine; starting %s again) %s" % (exe, " | ".join(lines[-3:])))
    return lines


def cmd_qt_dpi(stage, work):
    os.makedirs(work, exist_ok=True)
    folder = os.path.join(work, "game")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(stage, folder)
    # The same program without its manifest: the resource's type renamed, so no loader finds it.
    pe = pefile.PE(os.path.join(folder, "tovrask.exe"))
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            entry.struct.Name = 0x7F00
    pe.write(os.path.join(folder, "bare.exe"))
    pe.close()
    xvfb, display = start_xvfb(work)
    try:
        env = dict(os.environ, DISPLAY=display)
        # Wine keeps QT_ variables for Linux programs: a Windows program gets WINEQT_ ones.
        env["WINEQT_FORCE_STDERR_LOGGING"] = "1"
        plain = game_log(folder, "tovrask.exe", env)
        bare = game_log(folder, "bare.exe", env)
        env["WINEQT_LOGGING_RULES"] = "qt.qpa.windows.debug=true"
        debug = game_log(folder, "tovrask.exe", env)
    finally:
        xvfb.kill()
        xvfb.wait()
    print("  Qt says, with the manifest: " + " | ".join(plain))
    print("  Qt says, without it: " + " | ".join(bare))
    normal = lambda lines: {re.sub(r"0x[0-9a-fA-F]+", "0x?", l) for l in lines}
    check("the game started and Qt spoke (the log is read)", any("DpiAwareness" in l for l in debug),
          " | ".join(debug[:5]))
    effective = [l for l in debug if "effective process DPI awareness" in l]
    check("the process runs per-monitor DPI aware (Qt's effective awareness 2)",
          any(l.rstrip().endswith("awareness= 2") for l in effective), " | ".join(effective))
    check("Qt reports no DPI awareness refused to it (no \"Access\" or \"denied\")",
          not [l for l in plain if re.search("access|denied", l, re.I)], " | ".join(plain))
    extra = normal(plain) - normal(bare)
    check("the manifest adds no warning of Qt's at start", not extra, " | ".join(sorted(extra)))


def cmd_signing(source, work, wine64, wineserver):
    os.makedirs(work, exist_ok=True)
    keys = os.path.join(work, "keys")
    shutil.rmtree(keys, ignore_errors=True)
    os.makedirs(keys)
    password = "throwaway-%d" % os.getpid()
    password_file = os.path.join(keys, "password")
    with open(password_file, "w") as f:
        f.write(password + "\n")
    cert, key, p12 = (os.path.join(keys, n) for n in ("cert.pem", "key.pem", "sign.p12"))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=Tovrask test signing", "-addext", "extendedKeyUsage=codeSigning",
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    subprocess.run(["openssl", "pkcs12", "-export", "-in", cert, "-inkey", key, "-out", p12,
                    "-passout", "file:" + password_file], check=True, capture_output=True)
    build, dist = os.path.join(work, "build"), os.path.join(work, "dist")
    env = dict(os.environ, TOVRASK_WIN_BUILD_DIR=build, TOVRASK_WIN_DIST_DIR=dist,
               TOVRASK_SIGN_PKCS12=p12, TOVRASK_SIGN_PASSWORD_FILE=password_file,
               TOVRASK_WIN_JOBS=os.environ.get("TOVRASK_WIN_JOBS", "4"))
    for name in ("WINEPREFIX", "HOME"):
        env.pop(name, None)
    env["HOME"] = os.path.join(work, "home")
    env["TOVRASK_WIN_CACHE"] = os.environ.get("TOVRASK_WIN_CACHE_REAL", "")
    if not env["TOVRASK_WIN_CACHE"]:
        del env["TOVRASK_WIN_CACHE"]
    os.makedirs(env["HOME"], exist_ok=True)
    result = subprocess.run(["bash", os.path.join(source, "scripts", "windows.sh")], env=env,
                            capture_output=True, text=True)
    log = result.stdout + result.stderr
    if not check("scripts/windows.sh builds and signs with a PKCS#12 and a password file",
                 result.returncode == 0, log[-3000:]):
        return
    check("the script says what signs", "signing with " + p12 in log)
    check("the password is in no line of the log", password not in log)
    with open(os.path.join(build, "sign.sh")) as f:
        check("the signing command holds no password", password not in f.read())

    def verify(path, what):
        r = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", path],
                           capture_output=True, text=True)
        return check(what + " is signed with the given certificate",
                     r.returncode == 0 and "Signature verification: ok" in r.stdout
                     and "Tovrask test signing" in r.stdout, (r.stdout + r.stderr)[-800:])

    version = re.search(r"project\(Tovrask VERSION ([0-9.]+)",
                        open(os.path.join(source, "CMakeLists.txt")).read()).group(1)
    stage = os.path.join(build, "dist", "tovrask-%s-win64" % version)
    setup = os.path.join(dist, "tovrask-%s-setup.exe" % version)
    verify(os.path.join(stage, "tovrask.exe"), "the staged tovrask.exe")
    with zipfile.ZipFile(os.path.join(dist, "tovrask-%s-win64.zip" % version)) as z:
        packed = os.path.join(work, "zipped-tovrask.exe")
        with open(packed, "wb") as f:
            f.write(z.read("tovrask-%s-win64/tovrask.exe" % version))
    verify(packed, "the zip's tovrask.exe")
    verify(setup, "the installer")
    r = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=dist, capture_output=True, text=True)
    check("SHA256SUMS holds the signed files", r.returncode == 0, r.stdout + r.stderr)

    # The uninstaller exists only once the installer has run: install silently into a prefix of
    # this test's own (the sandbox's WINEPREFIX) and read the one it wrote.
    wenv = dict(os.environ)
    r = subprocess.run([wine64, setup, "/S"], env=wenv, capture_output=True, text=True, timeout=180)
    subprocess.run([wineserver, "-w"], env=wenv, timeout=120)
    installed = glob.glob(os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", "*", "AppData",
                                       "Local", "Programs", "Tovrask"))
    if not check("the signed installer installs silently", r.returncode == 0 and installed,
                 r.stdout + r.stderr):
        return
    verify(os.path.join(installed[0], "uninstall.exe"), "the uninstaller the installer wrote")
    verify(os.path.join(installed[0], "tovrask.exe"), "the installed tovrask.exe")
    check_notices(installed[0], folder_names(installed[0]), source, "the installed folder")
    check_running_game(setup, installed[0], wine64, wineserver, work)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def check_running_game(setup, installed, wine64, wineserver, work):
    """While the installed game runs, an upgrade and an uninstall stop with nothing changed;
    once it has ended, the uninstall goes through."""
    xvfb, display = start_xvfb(work)
    env = dict(os.environ, DISPLAY=display)
    game = subprocess.Popen([wine64, os.path.join(installed, "tovrask.exe")], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = ""
        for _ in range(300):
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tovrask$"],
                                    env=env, capture_output=True, text=True).stdout.strip()
            if window:
                break
            time.sleep(0.1)
        if not check("the installed game runs", bool(window)):
            return
        exe = os.path.join(installed, "tovrask.exe")
        before = os.path.getmtime(exe)
        r = subprocess.run([wine64, setup, "/S"], env=env, capture_output=True, timeout=120)
        check("an upgrade while the game runs stops with exit code 2", r.returncode == 2,
              "exit code %d" % r.returncode)
        check("... and replaces nothing", os.path.getmtime(exe) == before)
        # _?= keeps the uninstaller in place, so that its own exit code comes back.
        uninstall = [wine64, os.path.join(installed, "uninstall.exe"), "/S", "_?=" + windows_path(installed)]
        r = subprocess.run(uninstall, env=env, capture_output=True, timeout=120)
        check("an uninstall while the game runs stops with exit code 2", r.returncode == 2,
              "exit code %d" % r.returncode)
        check("... and removes nothing", os.path.exists(exe))
        subprocess.run([wineserver, "-k"], env=env)
        game.wait(timeout=30)
        r = subprocess.run(uninstall, env=env, capture_output=True, timeout=120)
        check("once the game has ended, the uninstall goes through", r.returncode == 0 and not os.path.exists(exe),
              "exit code %d" % r.returncode)
    finally:
        subprocess.run([wineserver, "-k"], env=env)
        if game.poll() is None:
            game.kill()
        xvfb.kill()
        xvfb.wait()


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "files":
        cmd_files(*args)
    elif command == "installer-texts":
        cmd_installer_texts(*args)
    elif command == "qt-dpi":
        cmd_qt_dpi(*args)
    elif command == "signing":
        cmd_signing(*args)
    else:
        raise SystemExit("unknown command " + command)
    print("%d check(s) failed" % failures if failures else "all checks passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
