; The Windows installer: a per-user install (no administrator needed) into
; %LOCALAPPDATA%\Programs\Tovrask, with a Start-menu shortcut, an optional desktop shortcut and an
; uninstaller listed among the installed apps. The installed game plays in %APPDATA%\Tovrask,
; which the uninstaller leaves, so that the player's hall of fame outlives the program.
;
; scripts/windows.sh runs it as
;   makensis -DVERSION=1.2.0 -DSTAGE=<portable folder> -DICON=<tovrask.ico> -DLICENCE=<LICENSE>
;            -DWIZARD_BITMAP=<wizard.bmp> -DUNINSTALL_LIST=<uninstall.nsh> -DOUTFILE=<setup.exe>
;            [-DSIGN_COMMAND=<command that signs %1>] tovrask.nsi
; Silent: setup.exe /S [/D=folder]; uninstall.exe /S.
;
; Thai runs on without spaces between words, and the labels of these pages break lines only at
; spaces: every Thai text of ours has a space at each phrase's end, as Thai writing puts them, so
; that it wraps whole.

; A 64-bit installer for the 64-bit game (it runs where the game runs, and on Wine's wine64).
Target amd64-unicode
!ifdef UNCOMPRESSED
  ; For the tests, which read the pages' texts out of the installer.
  SetCompress off
!else
  SetCompressor /SOLID lzma
!endif
RequestExecutionLevel user
; Sharp at every display scale: Windows draws the pages at the screen's own resolution.
ManifestDPIAware true
; Windows 10 and 11, for the installer and its uninstaller alike.
ManifestSupportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovrask"
!define GAME_KEY "Software\Tovrask"

Name "Tovrask"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tovrask"
; An upgrade goes where the last install went.
InstallDirRegKey HKCU "${GAME_KEY}" "InstallDir"
BrandingText "Tovrask ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Tovrask"
VIAddVersionKey /LANG=0 "CompanyName" "Tovrask developers"
VIAddVersionKey /LANG=0 "FileDescription" "Tovrask setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 Tovrask developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LANGDLL_REGISTRY_ROOT HKCU
!define MUI_LANGDLL_REGISTRY_KEY "${GAME_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "Installer Language"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tovrask.exe"
; The game's own pictures on the welcome and finish pages.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
; The check for a running game, once the pages speak the player's language (see below).
!define MUI_CUSTOMFUNCTION_GUIINIT GameClosedGuiInit
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.GameClosedGuiInit

; The uninstaller is written by the installer as it runs; a signature is given to it here, as
; makensis writes it, with the command the build passes (osslsigncode on Linux).
!ifdef SIGN_COMMAND
  !uninstfinalize '${SIGN_COMMAND}'
!endif

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one a system of neither language gets.
!insertmacro MUI_LANGUAGE "Thai"
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString GameSection ${LANG_THAI} "เกม Tovrask (จำเป็น)"
LangString GameSection ${LANG_ENGLISH} "Tovrask (required)"
LangString GameText ${LANG_THAI} "ตัวเกม เสียง ตาราง ประวัติคนเก่ง เริ่มต้น และทางลัด ในเมนูเริ่ม"
LangString GameText ${LANG_ENGLISH} "The game, its sounds, the starter hall of fame and a Start-menu shortcut."
LangString DesktopSection ${LANG_THAI} "ทางลัดบนเดสก์ท็อป"
LangString DesktopSection ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopText ${LANG_THAI} "วางทางลัดของเกม ไว้บนเดสก์ท็อป"
LangString DesktopText ${LANG_ENGLISH} "Puts a shortcut to the game on the desktop."
LangString GameRunning ${LANG_THAI} "Tovrask กำลังเปิดอยู่$\r$\n$\r$\nโปรดปิดเกมก่อน แล้วกด ลองใหม่"
LangString GameRunning ${LANG_ENGLISH} "Tovrask is running.$\r$\n$\r$\nPlease close the game, then click Retry."

; The Thai pages in words of our own: the stock ones run on without a space for lines at a time,
; and call uninstalling "ยกเลิกการติดตั้ง" (cancelling the installation) next to a button
; "ยกเลิก" (Cancel) that does cancel. Removing the program is "ถอนการติดตั้ง". Each one takes the
; place of the stock string on purpose.
!pragma warning push
!pragma warning disable 6030
LangString MUI_TEXT_WELCOME_INFO_TITLE ${LANG_THAI} "ยินดีต้อนรับ สู่การติดตั้ง Tovrask"
LangString MUI_TEXT_WELCOME_INFO_TEXT ${LANG_THAI} "ตัวติดตั้งนี้ จะติดตั้งเกม Tovrask ${VERSION} ลงในเครื่องของคุณ$\r$\n$\r$\nถ้าเปิดเกมอยู่ โปรดปิดเกมก่อน แล้วจึงติดตั้งต่อ$\r$\n$\r$\nกด ต่อไป เพื่อทำต่อ"
LangString MUI_TEXT_LICENSE_SUBTITLE ${LANG_THAI} "โปรดอ่านข้อตกลง ก่อนติดตั้ง Tovrask"
LangString MUI_INNERTEXT_LICENSE_TOP ${LANG_THAI} "กด Page Down เพื่ออ่านข้อตกลง ต่อจนจบ"
LangString MUI_INNERTEXT_LICENSE_BOTTOM ${LANG_THAI} "ถ้ายอมรับข้อตกลงนี้ กด ตกลง เพื่อทำต่อ ต้องยอมรับข้อตกลงก่อน จึงจะติดตั้ง Tovrask ได้"
LangString MUI_TEXT_COMPONENTS_SUBTITLE ${LANG_THAI} "เลือกส่วนของ Tovrask ที่ต้องการติดตั้ง"
LangString MUI_INNERTEXT_COMPONENTS_DESCRIPTION_INFO ${LANG_THAI} "ชี้เมาส์ที่ส่วนใด เพื่ออ่านคำอธิบาย"
LangString ^ComponentsText ${LANG_THAI} "เลือกส่วนที่ต้องการติดตั้ง และเอาเครื่องหมายออก จากส่วนที่ไม่ต้องการ กด ต่อไป เพื่อทำต่อ"
LangString ^ComponentsSubText2_NoInstTypes ${LANG_THAI} "เลือกส่วนที่ จะติดตั้ง:"
LangString MUI_TEXT_DIRECTORY_SUBTITLE ${LANG_THAI} "เลือกโฟลเดอร์ ที่จะติดตั้ง Tovrask"
LangString ^DirText ${LANG_THAI} "ตัวติดตั้งจะติดตั้ง Tovrask ลงในโฟลเดอร์นี้ ถ้าต้องการโฟลเดอร์อื่น กด เรียกดู แล้วเลือกโฟลเดอร์ กด ติดตั้ง เพื่อเริ่มติดตั้ง"
LangString ^DirSubText ${LANG_THAI} "โฟลเดอร์ ที่จะติดตั้ง"
LangString MUI_TEXT_INSTALLING_SUBTITLE ${LANG_THAI} "โปรดรอ ระหว่างติดตั้ง Tovrask"
LangString MUI_TEXT_FINISH_INFO_TITLE ${LANG_THAI} "ติดตั้ง Tovrask เสร็จแล้ว"
LangString MUI_TEXT_FINISH_INFO_TEXT ${LANG_THAI} "ติดตั้ง Tovrask ลงในเครื่องของคุณแล้ว$\r$\n$\r$\nกด เสร็จสิ้น เพื่อปิดตัวติดตั้ง"
LangString MUI_TEXT_FINISH_RUN ${LANG_THAI} "&เล่น Tovrask เลย"
LangString MUI_TEXT_ABORTWARNING ${LANG_THAI} "ต้องการเลิกติดตั้ง Tovrask ใช่ไหม"
LangString ^UninstallCaption ${LANG_THAI} "ถอนการติดตั้ง $(^Name)"
LangString ^UninstallBtn ${LANG_THAI} "&ถอนการติดตั้ง"
LangString ^UninstallingSubCaption ${LANG_THAI} ": กำลังถอนการติดตั้ง"
LangString ^ClickUninstall ${LANG_THAI} "กด ถอนการติดตั้ง เพื่อเริ่มถอน"
LangString ^UninstallingText ${LANG_THAI} "Tovrask จะถูกถอนออกจากโฟลเดอร์นี้ ตารางประวัติคนเก่งของคุณ ใน %APPDATA%\Tovrask ยังอยู่ $_CLICK"
LangString ^UninstallingSubText ${LANG_THAI} "ถอนการติดตั้งจาก:"
LangString ^CreatedUninstaller ${LANG_THAI} "สร้างตัวถอนการติดตั้ง: "
LangString MUI_UNTEXT_CONFIRM_TITLE ${LANG_THAI} "ถอนการติดตั้ง Tovrask"
LangString MUI_UNTEXT_CONFIRM_SUBTITLE ${LANG_THAI} "ถอน Tovrask ออกจากเครื่องของคุณ"
LangString MUI_UNTEXT_UNINSTALLING_TITLE ${LANG_THAI} "กำลังถอนการติดตั้ง"
LangString MUI_UNTEXT_UNINSTALLING_SUBTITLE ${LANG_THAI} "โปรดรอ ระหว่างถอน Tovrask ออก"
LangString MUI_UNTEXT_FINISH_TITLE ${LANG_THAI} "ถอนการติดตั้งเสร็จแล้ว"
LangString MUI_UNTEXT_FINISH_SUBTITLE ${LANG_THAI} "ถอน Tovrask ออกเรียบร้อยแล้ว"
LangString MUI_UNTEXT_ABORT_TITLE ${LANG_THAI} "ถอนการติดตั้งไม่สำเร็จ"
LangString MUI_UNTEXT_ABORT_SUBTITLE ${LANG_THAI} "ถอน Tovrask ออกได้ไม่หมด"
!pragma warning pop

; A running game holds the mutex "Tovrask", which Windows drops when the game ends: while it is
; there, its files cannot be replaced or removed. The player closes the game and retries, or the
; setup stops, with nothing changed (a silent one at once, with exit code 2). A message of .onInit
; would still speak the system's language, which is set only after it: with pages, the check is
; made as their window opens.
!macro WAIT_FOR_GAME_CLOSED
  retry:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Tovrask") p .r0'
    StrCmp $0 0 closed
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(GameRunning)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  closed:
!macroend

Function .onInit
  SetShellVarContext current
  !insertmacro MUI_LANGDLL_DISPLAY
  ${If} ${Silent}
    !insertmacro WAIT_FOR_GAME_CLOSED
  ${EndIf}
FunctionEnd

Function GameClosedGuiInit
  !insertmacro WAIT_FOR_GAME_CLOSED
FunctionEnd

Function un.onInit
  SetShellVarContext current
  !insertmacro MUI_UNGETLANGUAGE
  ${If} ${Silent}
    !insertmacro WAIT_FOR_GAME_CLOSED
  ${EndIf}
FunctionEnd

Function un.GameClosedGuiInit
  !insertmacro WAIT_FOR_GAME_CLOSED
FunctionEnd

Section "$(GameSection)" SecGame
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  ; Tells the game it is an installed copy, which plays in the player's own folder.
  FileOpen $0 "$INSTDIR\tovrask.installed" w
  FileWrite $0 "Installed by the Tovrask setup: the game plays in %APPDATA%\Tovrask.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts the program with no arguments, in its own folder.
  CreateShortcut "$SMPROGRAMS\Tovrask.lnk" "$INSTDIR\tovrask.exe" "" "$INSTDIR\tovrask.exe" 0

  WriteRegStr HKCU "${GAME_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tovrask"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tovrask developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tovrask.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "$(DesktopSection)" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\Tovrask.lnk" "$INSTDIR\tovrask.exe" "" "$INSTDIR\tovrask.exe" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecGame} "$(GameText)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "$(DesktopText)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Removes what the installer put there, file by file, and nothing else: the player's folder
; %APPDATA%\Tovrask, with their hall of fame, stays.
Section "Uninstall"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\tovrask.installed"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Tovrask.lnk"
  Delete "$DESKTOP\Tovrask.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${GAME_KEY}"
SectionEnd
