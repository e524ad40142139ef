; The suite's installer: the library, the framework, VIRev, the database provider, the
; connection manager, the agent programs in Util and the demo, into one folder that is
; also the suite's common folder (agents in Util, databases in Data).
;
; Built by the "installer" target, which defines VERSION, VERSION4 (four numbers),
; PUBLISHER, REGISTRY_KEY (the suite's application registry key), LISTS (the folder of
; the staged file lists) and OUTFILE.
;
; Silent: /S, /D=<folder> last and unquoted. Uninstall keeps the databases in Data
; unless given /REMOVEDATA (or, when not silent, asked to remove them).

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "${LISTS}\SuiteSize.nsh"

!define PRODUCT "ROVezo Suite"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SUITE_KEY "Software\${REGISTRY_KEY}"
!define PROVIDER "OrvaneSQLite.dll"
!define START_MENU "$SMPROGRAMS\ROVezo"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\ROVezo"
; Installing again goes where the suite already is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; An older install is removed by its own uninstaller first, which keeps the databases.
Function RemoveOlderInstall
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\Uninstall.exe"
    DetailPrint "Removing the installed version from $0"
    ExecWait '"$0\Uninstall.exe" /S _?=$0' $1
    ${If} $1 != 0
      Abort "The installed version in $0 could not be removed (exit code $1)."
    ${EndIf}
    Delete "$0\Uninstall.exe"
  ${EndIf}
FunctionEnd

Section "Suite"
  Call RemoveOlderInstall

  !include "${LISTS}\SuiteFiles.nsh"
  CreateDirectory "$INSTDIR\Data"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The provider is registered for the machine: COM under Wine does not find a per-user one.
  ExecWait '"$SYSDIR\regsvr32.exe" /s "$INSTDIR\${PROVIDER}"' $0
  ${If} $0 != 0
    Abort "The database provider could not be registered (regsvr32 exit code $0)."
  ${EndIf}

  WriteRegStr HKCU "${SUITE_KEY}" "CommonPath" "$INSTDIR"

  CreateDirectory "${START_MENU}"
  CreateShortCut "${START_MENU}\ROVezo Demo.lnk" "$INSTDIR\Demo.exe" "/WINDOW"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Demo.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SUITE_SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ExecWait '"$SYSDIR\regsvr32.exe" /s /u "$INSTDIR\${PROVIDER}"'

  !include "${LISTS}\SuiteUninstall.nsh"
  Delete "$INSTDIR\Uninstall.exe"

  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    RMDir /r "$INSTDIR\Data"
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_DEFBUTTON2 "Remove the suite's databases in $INSTDIR\Data too?" IDNO keep
    RMDir /r "$INSTDIR\Data"
    keep:
  ${EndIf}
  ; Without its databases the folder is empty: only then is it removed.
  RMDir "$INSTDIR\Data"
  RMDir "$INSTDIR"

  Delete "${START_MENU}\ROVezo Demo.lnk"
  RMDir "${START_MENU}"

  DeleteRegValue HKCU "${SUITE_KEY}" "CommonPath"
  DeleteRegKey /ifempty HKCU "${SUITE_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
