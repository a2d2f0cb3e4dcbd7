; The Windows installer: a per-user install (no administrator needed) into
; %LOCALAPPDATA%\Programs\Tovrask, with a Start-menu shortcut, an optional desktop shortcut and an
; uninstaller listed among the installed apps. The installed game plays in %APPDATA%\Tovrask,
; which the uninstaller leaves, so that the player's hall of fame outlives the program.
;
; scripts/windows.sh runs it as
;   makensis -DVERSION=1.1.0 -DSTAGE=<portable folder> -DICON=<tovrask.ico> -DLICENCE=<LICENSE>
;            -DUNINSTALL_LIST=<uninstall.nsh> -DOUTFILE=<setup.exe> tovrask.nsi
; Silent: setup.exe /S [/D=folder]; uninstall.exe /S.

; A 64-bit installer for the 64-bit game (it runs where the game runs, and on Wine's wine64).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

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
LangString GameText ${LANG_THAI} "ตัวเกม เสียง ตารางประวัติคนเก่งเริ่มต้น และทางลัดในเมนูเริ่ม"
LangString GameText ${LANG_ENGLISH} "The game, its sounds, the starter hall of fame and a Start-menu shortcut."
LangString DesktopSection ${LANG_THAI} "ทางลัดบนเดสก์ท็อป"
LangString DesktopSection ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopText ${LANG_THAI} "วางทางลัดของเกมไว้บนเดสก์ท็อป"
LangString DesktopText ${LANG_ENGLISH} "Puts a shortcut to the game on the desktop."

Function .onInit
  SetShellVarContext current
  !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Function un.onInit
  SetShellVarContext current
  !insertmacro MUI_UNGETLANGUAGE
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
