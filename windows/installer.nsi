; The installer of Vesmor and Quillet, made by ./package-windows with
; Debian's makensis:
;   makensis -DPROGRAMS=<portable copy> -DFILES=<files.nsh> -DVERSION=<x.y>
;            -DICON=<icon> -DOUTFILE=<setup.exe> windows/installer.nsi
; It installs the portable copy under Program Files for every user, with
; Start-menu entries, the Explorer entries on folders and an uninstaller
; listed in Apps. /S runs it (and the uninstaller) without a question.
Unicode true
; The programs are 64-bit only, and so is the installer: it runs in the
; system's own view of Program Files and the registry.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include FileFunc.nsh
!include "${FILES}"

!define PRODUCT "Vesmor i Quillet"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VesmorQuillet"
!define FOLDER_MENU "Software\Classes\Directory\shell"
!define BACKGROUND_MENU "Software\Classes\Directory\Background\shell"
!define UNINSTALLER "Odinstaluj.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"

Function .onInit
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} wymaga systemu Windows 10 lub nowszego." /SD IDOK
    Abort
  ${EndIf}
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; One entry of Explorer's context menu: the folder it is shown for (%V)
; goes to the program as its folder argument.
!macro OpenInEntry menu program
  WriteRegStr HKLM "${menu}\${program}" "" "Otwórz w ${program}"
  WriteRegStr HKLM "${menu}\${program}" "Icon" "$INSTDIR\${program}.exe"
  WriteRegStr HKLM "${menu}\${program}\command" "" '"$INSTDIR\${program}.exe" "%V"'
!macroend

Section
  SetOutPath "$INSTDIR"
  File /r "${PROGRAMS}/*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Vesmor - usuwanie powtórzonych plików.lnk" \
    "$INSTDIR\Vesmor.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Quillet - szukanie w plikach tekstowych.lnk" \
    "$INSTDIR\Quillet.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Czytaj mnie.lnk" "$INSTDIR\CZYTAJ.txt"

  !insertmacro OpenInEntry "${FOLDER_MENU}" Vesmor
  !insertmacro OpenInEntry "${FOLDER_MENU}" Quillet
  !insertmacro OpenInEntry "${BACKGROUND_MENU}" Vesmor
  !insertmacro OpenInEntry "${BACKGROUND_MENU}" Quillet

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vesmor.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the installer put there, file by file (files.nsh lists
; them): whatever else a user left in the folder stays, and so does the
; folder then.
Section "Uninstall"
  !insertmacro RemoveInstalledFiles
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\Vesmor - usuwanie powtórzonych plików.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Quillet - szukanie w plikach tekstowych.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Czytaj mnie.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  DeleteRegKey HKLM "${FOLDER_MENU}\Vesmor"
  DeleteRegKey HKLM "${FOLDER_MENU}\Quillet"
  DeleteRegKey HKLM "${BACKGROUND_MENU}\Vesmor"
  DeleteRegKey HKLM "${BACKGROUND_MENU}\Quillet"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
