; The Windows installer: a per-user installation under %LOCALAPPDATA%\Programs\Corvane (the
; settings file beside the program stays writable), a Start-menu shortcut, an uninstaller
; listed in Apps & features, and silent mode with /S. Built by scripts/package windows:
;   makensis -DVERSION=3.7.0 -DSTAGE=<folder with the files> -DOUTFILE=<setup.exe> installer.nsi

Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

Name "Corvane ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Corvane"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvane"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Corvane"
  SetOutPath "$INSTDIR"
  File "${STAGE}\corvane.exe"
  File "${STAGE}\corvane-cli.exe"
  File "${STAGE}\corvane_support.dll"
  File "${STAGE}\Tavrin.wav"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Corvane.lnk" "$INSTDIR\corvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Corvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Corvane developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\corvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\corvane.exe"
  Delete "$INSTDIR\corvane-cli.exe"
  Delete "$INSTDIR\corvane_support.dll"
  Delete "$INSTDIR\Tavrin.wav"
  Delete "$INSTDIR\README.txt"
  ; The settings the program wrote beside itself go too.
  Delete "$INSTDIR\Tavrin.ini"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Corvane.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
