; Example installer for the ZandorSetup plug-in: installs a small payload through the skinned
; wizard (ShowInstall), or without any window when run silently (/S or "_SILENT" in its name);
; its uninstaller removes it through the uninstall wizard (ShowUnInstall), or silently with /S.
; Build (inside dist/examples no -D is needed):
;        makensis [-DPLUGIN_DIR=<folder with ZandorSetup.dll>] [-DVIEWER_EXE=<a Viewdesk.exe>]
;        [-DOFFER_FILE=<offer file URL or path>] [-DSTATS_SOFT=<product text>] [-DSTEP_MS=<ms>]
;        -DOUTFILE=ZandorExample.exe Example.nsi
Unicode true
; The wizards speak the installer's language ($LANGUAGE); without a language file NSIS makes
; it English (1033).
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
!ifndef PLUGIN_DIR
    !if /FileExists "${__FILEDIR__}\..\x86-unicode\ZandorSetup.dll"
        !define PLUGIN_DIR "${__FILEDIR__}\..\x86-unicode"      ; inside an unpacked dist/
    !else
        !define PLUGIN_DIR "${__FILEDIR__}\..\dist\x86-unicode" ; in the source tree
    !endif
!endif
!ifndef OUTFILE
    !define OUTFILE "ZandorExample.exe"
!endif
!ifndef VIEWER_EXE
    !if /FileExists "${__FILEDIR__}\Viewdesk.exe"
        !define VIEWER_EXE "${__FILEDIR__}\Viewdesk.exe"
    !else
        !error "VIEWER_EXE must name the stand-in viewer to install (the project builds Viewdesk.exe)"
    !endif
!endif
!ifndef STATS_SOFT
    !define STATS_SOFT "Zandor"     ; the product as the statistics server counts it
!endif
!ifndef STEP_MS
    !define STEP_MS 400     ; pause between payload steps, so that a person sees the bar move
!endif
!addplugindir /x86-unicode "${PLUGIN_DIR}"
; The install log macros: the uninstaller removes only what the installer listed.
!include "${__FILEDIR__}\..\include\ZandorSetup.nsh"
!define PRODUCT_KEY "SOFTWARE\Harrowfield\Roziduri"

Name "Zandor"
OutFile "${OUTFILE}"
; The wizard's folder rule: program folder, RozidUri, and the sub-folder given to ShowInstall.
InstallDir "$PROGRAMFILES\RozidUri\2.0"
RequestExecutionLevel admin
ShowInstDetails show
AutoCloseWindow true

Page instfiles

Var WizardWindow   ; GetCallbackWnd: where the 2026 progress messages go
Var Installed      ; "1" once OnSetup has copied the payload

; One step of the payload: copies, then reports "done of total" both ways.
!macro Step done total
    Sleep ${STEP_MS}
    System::Call 'user32::PostMessageW(p $WizardWindow, i 2026, i ${done}, i ${total})'
!macroend

; Runs on the wizard's worker (OnSetup slot), or in the section when silent.
Function OnSetup
    ZandorSetup::GetInstDir
    Pop $0
    StrCmp $0 "" no_wizard     ; no wizard: keep InstallDir
        StrCpy $INSTDIR $0
    no_wizard:
    ZandorSetup::GetCallbackWnd
    Pop $WizardWindow

    SetOutPath "$INSTDIR"
    ${ZandorRecordInstall} "${PRODUCT_KEY}"
    File "payload\readme.txt"
    ${ZandorLogInstalled} "readme.txt"
    !insertmacro Step 1 6
    File "payload\license.txt"
    ${ZandorLogInstalled} "license.txt"
    !insertmacro Step 2 6
    File "payload\Zandor.ini"
    ${ZandorLogInstalled} "Zandor.ini"
    Push 50
    ZandorSetup::SetProgress
    Sleep ${STEP_MS}
    File "/oname=Viewdesk.exe" "${VIEWER_EXE}"
    ${ZandorLogInstalled} "Viewdesk.exe"
    !insertmacro Step 4 6
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ${ZandorLogInstalled} "Uninstall.exe"
    !insertmacro Step 5 6
    ; The shortcuts start the launcher, which sits in the parent of the install folder.
    Push "$INSTDIR"
    ZandorSetup::GetParentFolder
    Pop $1
    SetOutPath "$1"
    File "/oname=Viewboot.exe" "${VIEWER_EXE}"
    ; Outside the install folder, so not in its log: the uninstaller removes exactly this file.
    WriteRegStr HKLM "${PRODUCT_KEY}" "Launcher" "$1\Viewboot.exe"

    ; The offers the user chose: listed, not downloaded, by this example.
    ${ZandorLogInstalled} "offers.txt"
    FileOpen $9 "$INSTDIR\offers.txt" w
    ZandorSetup::GetCurrRecSoft
    Pop $0
    offer_loop:
        StrCmp $0 "1" 0 offer_done
        ZandorSetup::GetRecSoftUrl
        Pop $2
        ZandorSetup::GetRecSoftFileName
        Pop $3
        ZandorSetup::GetRecSoftMd5
        Pop $4
        ZandorSetup::GetNeedCalculateMd5
        Pop $5
        FileWriteUTF16LE $9 "$3 $2 $4 check-md5=$5$\r$\n"
        ZandorSetup::GoToNextRecSoft
        Pop $0
        Goto offer_loop
    offer_done:
    FileClose $9

    Push 100
    ZandorSetup::SetProgress
    StrCpy $Installed "1"
    ZandorSetup::InstallFinish
FunctionEnd

; Runs on the worker after OnSetup; the wizard may already show its finish page.
Function OnSetupPost
    ZandorSetup::GetInstDir
    Pop $0
    StrCmp $0 "" 0 has_folder
        StrCpy $0 $INSTDIR
    has_folder:
    Push 2005
    ZandorSetup::GetCheckValue
    Pop $1
    FileOpen $9 "$0\setup-post.txt" w
    ${ZandorLogInstalled} "setup-post.txt"
    FileWriteUTF16LE $9 "desktop link chosen: $1$\r$\n"
    FileClose $9
    ; The uninstall report tells how long the product stayed.
    ZandorSetup::GetInstallTime
    Pop $2
    WriteRegStr HKLM "SOFTWARE\Harrowfield\Roziduri" "InstallTime" "$2"
FunctionEnd

Var Updating       ; the install time of an earlier install, "" when there is none

; Reports the finished install, or update, to the statistics server (ZANDOR_STATS_URL of the
; build), then notes the disk id the report found.
Function ReportInstall
    StrCmp $Updating "" 0 update
        Push "${STATS_SOFT}"
        ZandorSetup::InstallEndUpload
        Goto reported
    update:
        Push "${STATS_SOFT}"
        ZandorSetup::UpdateEndUpload
    reported:
    ZandorSetup::GetMacId
    Pop $0
    ${ZandorLogInstalled} "upload.txt"
    FileOpen $9 "$INSTDIR\upload.txt" w
    FileWriteUTF16LE $9 "update: $Updating$\r$\ndisk id: $0$\r$\n"
    FileClose $9
FunctionEnd

; Stored for the repair and offer-install flows of a full product; no wizard of this example
; runs them.
Function OnRepair
FunctionEnd
Function OnInstallRecSoft
FunctionEnd

Function .onInit
    ZandorSetup::Init
    ZandorSetup::IsAdminEx          ; a non-administrator is told so and the installer ends
    ReadRegStr $Updating HKLM "SOFTWARE\Harrowfield\Roziduri" "InstallTime"
    Push 0                          ; left-to-right layouts
    ZandorSetup::?SetRTL@@YAXPAUHWND__@@HPA_WPAPAUstack_t@@PAUextra_parameters@@@Z
    GetFunctionAddress $0 OnRepair
    Push $0
    ZandorSetup::OnRepair
    GetFunctionAddress $0 OnInstallRecSoft
    Push $0
    ZandorSetup::OnInstallRecSoft
    GetFunctionAddress $0 OnSetup
    Push $0
    ZandorSetup::OnSetup
    GetFunctionAddress $0 OnSetupPost
    Push $0
    ZandorSetup::OnSetupPost

    ZandorSetup::IsContainSilent
    Pop $0
    StrCmp $0 "1" 0 +2
        SetSilent silent
    IfSilent 0 wizard
        Return                      ; silent: the section installs, no window shows
    wizard:

!ifdef OFFER_FILE
    Push "${OFFER_FILE}"
    ZandorSetup::SetRecSoftUrl
!endif
    Push "2.0"
    ZandorSetup::ShowInstall        ; returns when the user leaves the wizard
    SetErrorLevel 1                 ; the user left before installing
    StrCmp $Installed "1" 0 left
        SetErrorLevel 0
        Call ReportInstall
    left:
    Quit
FunctionEnd

Section "Zandor"
    Call OnSetup
    Call OnSetupPost
    Push "$INSTDIR"
    ZandorSetup::CreateStartMenuLinkEx
    Push "$INSTDIR"
    ZandorSetup::CreateDesktopLinkEx
SectionEnd

; --- the uninstaller ---------------------------------------------------------------------

Var Uninstalled    ; "1" once un.OnUninstall has removed the payload

!macro UnStep percent
    Sleep ${STEP_MS}
    Push ${percent}
    ZandorSetup::SetUninstProgress
!macroend

; Runs on the uninstall wizard's worker (OnUninstall slot), or in the section when silent.
Function un.OnUninstall
    ; The survey is read while the wizard is still open; afterwards it answers "0" and "".
    ZandorSetup::GetUnInstallReasonNo
    Pop $0
    ZandorSetup::GetUnInstallReasonOthers
    Pop $1
    ZandorSetup::GetUserTempPath
    Pop $2
    StrCmp $2 "" reasons_done
        CreateDirectory "$2\UninstallLog"
        FileOpen $9 "$2\UninstallLog\reasons.txt" w
        FileWriteUTF16LE /BOM $9 "mask=$0$\r$\n"
        FileWriteUTF16LE $9 "comment=$1$\r$\n"
        FileClose $9
    reasons_done:

    !insertmacro UnStep 20
    ZandorSetup::CloseAllExistPic      ; running viewers are asked to quit, so the viewer can go
    !insertmacro UnStep 40
    ; Only what the install log lists (un.onInit made sure this is the recorded folder); files
    ; the user added stay, and then so does the folder.
    ${ZandorRemoveInstalled}
    !insertmacro UnStep 60
    ; The launcher, only at the place the installer recorded, beside the install folder.
    ReadRegStr $3 HKLM "${PRODUCT_KEY}" "Launcher"
    Push "$INSTDIR"
    ZandorSetup::GetParentFolder
    Pop $4
    StrCmp $3 "$4\Viewboot.exe" 0 +2
        Delete "$3"
    RMDir "$4"
    !insertmacro UnStep 80
    ZandorSetup::DeleteStartMenuLink   ; the wizard's worker also removes the desktop link
    !insertmacro UnStep 100
    StrCpy $Uninstalled "1"
    ZandorSetup::UninstallFinish
FunctionEnd

Function un.onInit
    ZandorSetup::Init
    ; Copied elsewhere, the uninstaller must not touch that folder: it runs only from the one
    ; the installer recorded.
    ${ZandorCheckInstallFolder} "${PRODUCT_KEY}"
    ${If} ${Errors}
        IfSilent +2
            MessageBox MB_ICONSTOP|MB_OK "This uninstaller does not belong to $INSTDIR: Zandor was not installed here. Nothing was removed."
        SetErrorLevel 2
        Quit
    ${EndIf}
    GetFunctionAddress $0 un.OnUninstall
    Push $0
    ZandorSetup::OnUninstall
    IfSilent 0 wizard
        Return                      ; silent: the section uninstalls, no window shows
    wizard:

    ZandorSetup::ShowUnInstall      ; returns when the wizard and its worker have ended
    SetErrorLevel 1                 ; the user left before uninstalling
    StrCmp $Uninstalled "1" 0 left
        SetErrorLevel 0
        Push "${STATS_SOFT}"
        ZandorSetup::UninstallEndUpload
        DeleteRegKey HKLM "SOFTWARE\Harrowfield\Roziduri"
    left:
    Quit
FunctionEnd

Section "Uninstall"
    Call un.OnUninstall
    Push "${STATS_SOFT}"
    ZandorSetup::UninstallEndUpload
    DeleteRegKey HKLM "SOFTWARE\Harrowfield\Roziduri"
SectionEnd

; The other utility exports, on the silent path; each answer is noted in exports.txt.
!macro Note key value
    FileWriteUTF16LE $8 "${key}=${value}$\r$\n"
!macroend

Section "-Details"
    ${ZandorLogInstalled} "exports.txt"
    FileOpen $8 "$INSTDIR\exports.txt" w
    ZandorSetup::GetSrcSoftID
    Pop $0
    !insertmacro Note "GetSrcSoftID" $0
    ZandorSetup::GetCallbackMsg
    Pop $0
    !insertmacro Note "GetCallbackMsg" $0
    ZandorSetup::GetCallbackWnd
    Pop $0
    !insertmacro Note "GetCallbackWnd" $0    ; "0": no wizard is open
    Push "$INSTDIR"
    Push "install folder"
    ZandorSetup::OutPutMyString              ; a line for the debugger

    ZandorSetup::GetUserTempPath
    Pop $0
    !insertmacro Note "GetUserTempPath" $0
    ZandorSetup::GetProgramDataDir
    Pop $0
    !insertmacro Note "GetProgramDataDir" $0
    ZandorSetup::GetSytemDir
    Pop $0
    !insertmacro Note "GetSytemDir" $0
    ZandorSetup::GetSytemX86Dir
    Pop $0
    !insertmacro Note "GetSytemX86Dir" $0
    Push "$INSTDIR"
    ZandorSetup::GetParentFolder
    Pop $0
    !insertmacro Note "GetParentFolder" $0

    Push "$INSTDIR\readme-copy.txt"   ; destination
    Push "$INSTDIR\readme.txt"        ; source, popped first
    ZandorSetup::CopyFileTo
    ${ZandorLogInstalled} "readme-copy.txt"
    ; A file in use is moved aside and goes at the next restart: core.dll becomes core1.tmp,
    ; the first free coreN.tmp, which is the name the log gets.
    File "/oname=$INSTDIR\core.dll" "payload\Zandor.ini"
    StrCpy $1 1
    ${While} ${FileExists} "$INSTDIR\core$1.tmp"
        IntOp $1 $1 + 1
    ${EndWhile}
    Push "$INSTDIR\core.dll"
    ZandorSetup::RenameFile
    ${ZandorLogInstalled} "core$1.tmp"
    ZandorSetup::SaveVipNum                  ; the user id from this installer's name

    ; The stack operations for C callers, reached through the System plug-in.
    System::Call "$PLUGINSDIR\ZandorSetup.dll::PushInt(i 1025)"
    Pop $0
    !insertmacro Note "PushInt" $0
    System::Call "$PLUGINSDIR\ZandorSetup.dll::PushString(w 'from C')"
    Pop $0
    !insertmacro Note "PushString" $0
    Push "0x20"
    System::Call "$PLUGINSDIR\ZandorSetup.dll::PopInt() i .r0"
    !insertmacro Note "PopInt" $0
    Push "popped"
    System::Call "$PLUGINSDIR\ZandorSetup.dll::PopString(w .r1) i .r0"
    !insertmacro Note "PopString" "$0 $1"
    FileClose $8
SectionEnd

Function .onInstSuccess
    Call ReportInstall
FunctionEnd
