; The Windows installer of Veltrane, made by tools/windows.sh with Debian's makensis:
;
;   veltrane-setup.exe          asks for the folder and whether to put a shortcut on the desktop
;   veltrane-setup.exe /S       installs silently into Program Files, desktop shortcut included;
;                               /D=C:\Games\Veltrane, last on the line, chooses another folder
;   uninstall.exe [/S]          in the install folder; Windows' list of installed programs starts it
;
; Installs for all users: the files in Program Files\Veltrane, a shortcut in the Start menu (its
; working folder is the install folder, where the game reads its pictures and font), an optional
; one on the desktop, and the entry in the list of installed programs. The uninstaller removes
; exactly these, by name: files the player put in the install folder stay, and so does the folder
; then.
;
; tools/windows.sh defines: VERSAO (the changelog's), VERSAO4 (its numbers as a.b.c.d), ICONE (the
; game's .ico), ARQUIVOS and REMOCOES (the lists of files to install and to remove, made from the
; zip's folder), SAIDA (the installer to write).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh

!define CHAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Veltrane"
!define EDITOR "Veltrane developers"

Name "Veltrane"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\Veltrane"
; Installed again: into the same folder.
InstallDirRegKey HKLM "${CHAVE}" "InstallLocation"
BrandingText "Veltrane ${VERSAO}"

VIProductVersion "${VERSAO4}"
VIFileVersion "${VERSAO4}"
VIAddVersionKey /LANG=1033 "ProductName" "Veltrane"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=1033 "FileDescription" "Veltrane ${VERSAO} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${EDITOR}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${EDITOR}"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Play Veltrane now"
!define MUI_FINISHPAGE_RUN_FUNCTION Joga

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section "Veltrane" SecJogo
    SectionIn RO
    !include "${ARQUIVOS}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; A shortcut's working folder is the output folder at the time it is made.
    SetOutPath "$INSTDIR"
    CreateShortCut "$SMPROGRAMS\Veltrane.lnk" "$INSTDIR\veltrane.exe" "" "$INSTDIR\veltrane.exe" 0 \
        SW_SHOWNORMAL "" "Think of an animal: Veltrane guesses which one"

    WriteRegStr HKLM "${CHAVE}" "DisplayName" "Veltrane"
    WriteRegStr HKLM "${CHAVE}" "DisplayVersion" "${VERSAO}"
    WriteRegStr HKLM "${CHAVE}" "Publisher" "${EDITOR}"
    WriteRegStr HKLM "${CHAVE}" "DisplayIcon" "$INSTDIR\veltrane.exe,0"
    WriteRegStr HKLM "${CHAVE}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${CHAVE}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${CHAVE}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${CHAVE}" "NoModify" 1
    WriteRegDWORD HKLM "${CHAVE}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${CHAVE}" "EstimatedSize" $0
SectionEnd

Section "Desktop shortcut" SecAtalho
    SetOutPath "$INSTDIR"
    CreateShortCut "$DESKTOP\Veltrane.lnk" "$INSTDIR\veltrane.exe" "" "$INSTDIR\veltrane.exe" 0 \
        SW_SHOWNORMAL "" "Think of an animal: Veltrane guesses which one"
SectionEnd

; The finish page's "Play Veltrane now": started as the shortcut starts it, from its folder.
Function Joga
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\veltrane.exe"'
FunctionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Veltrane.lnk"
    Delete "$DESKTOP\Veltrane.lnk"
    DeleteRegKey HKLM "${CHAVE}"
    !include "${REMOCOES}"
    Delete "$INSTDIR\uninstall.exe"
    ; Only once empty: what the player put there stays.
    RMDir "$INSTDIR"
SectionEnd
