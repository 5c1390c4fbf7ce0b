; Example installer for the ZandorSetup plug-in: installs a small payload through the skinned
; wizard (ShowInstall), or without any window when run silently (/S or "_SILENT" in its name);
; its uninstaller removes it through the uninstall wizard (ShowUnInstall), or silently with /S.
; Build: makensis -DPLUGIN_DIR=<folder with ZandorSetup.dll> -DVIEWER_EXE=<a Viewdesk.exe>
;        [-DOFFER_FILE=<offer file URL or path>] -DOUTFILE=ZandorExample.exe Example.nsi
Unicode true
!ifndef PLUGIN_DIR
    !define PLUGIN_DIR "..\dist\x86-unicode"
!endif
!ifndef OUTFILE
    !define OUTFILE "ZandorExample.exe"
!endif
!ifndef VIEWER_EXE
    !error "VIEWER_EXE must name the stand-in viewer to install (the project builds Viewdesk.exe)"
!endif
!ifndef STEP_MS
    !define STEP_MS 400     ; pause between payload steps, so that a person sees the bar move
!endif
!addplugindir /x86-unicode "${PLUGIN_DIR}"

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
    StrCmp $0 "" +2 0          ; no wizard: keep InstallDir
        StrCpy $INSTDIR $0
    ZandorSetup::GetCallbackWnd
    Pop $WizardWindow

    SetOutPath "$INSTDIR"
    File "payload\readme.txt"
    !insertmacro Step 1 6
    File "payload\license.txt"
    !insertmacro Step 2 6
    File "payload\Zandor.ini"
    Push 50
    ZandorSetup::SetProgress
    Sleep ${STEP_MS}
    File "/oname=Viewdesk.exe" "${VIEWER_EXE}"
    !insertmacro Step 4 6
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    !insertmacro Step 5 6
    ; The shortcuts start the launcher, which sits in the parent of the install folder.
    Push "$INSTDIR"
    ZandorSetup::GetParentFolder
    Pop $1
    SetOutPath "$1"
    File "/oname=Viewboot.exe" "${VIEWER_EXE}"

    ; The offers the user chose: listed, not downloaded, by this example.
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
        FileWriteUTF16LE $9 "$3 $2 $4$\r$\n"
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
    StrCmp $0 "" 0 +2
        StrCpy $0 $INSTDIR
    Push 2005
    ZandorSetup::GetCheckValue
    Pop $1
    FileOpen $9 "$0\setup-post.txt" w
    FileWriteUTF16LE $9 "desktop link chosen: $1$\r$\n"
    FileClose $9
    ; The uninstall report tells how long the product stayed.
    ZandorSetup::GetInstallTime
    Pop $2
    WriteRegStr HKLM "SOFTWARE\Harrowfield\Roziduri" "InstallTime" "$2"
FunctionEnd

Function .onInit
    ZandorSetup::Init
    ZandorSetup::IsAdminEx          ; a non-administrator is told so and the installer ends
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
    IfSilent 0 +2
        Return                      ; silent: the section installs, no window shows

!ifdef OFFER_FILE
    Push "${OFFER_FILE}"
    ZandorSetup::SetRecSoftUrl
!endif
    Push "2.0"
    ZandorSetup::ShowInstall        ; returns when the user leaves the wizard
    SetErrorLevel 1                 ; the user left before installing
    StrCmp $Installed "1" 0 +4
        SetErrorLevel 0
        Push "Zandor"
        ZandorSetup::InstallEndUpload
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

    Delete "$INSTDIR\readme.txt"
    Delete "$INSTDIR\readme-copy.txt"
    !insertmacro UnStep 20
    Delete "$INSTDIR\license.txt"
    Delete "$INSTDIR\Zandor.ini"
    !insertmacro UnStep 40
    Delete "$INSTDIR\Viewdesk.exe"
    Delete "$INSTDIR\offers.txt"
    Delete "$INSTDIR\setup-post.txt"
    !insertmacro UnStep 60
    Delete "$INSTDIR\Uninstall.exe"
    Delete "$INSTDIR\..\Viewboot.exe"
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.."
    !insertmacro UnStep 80
    ZandorSetup::DeleteStartMenuLink   ; the wizard's worker also removes the desktop link
    !insertmacro UnStep 100
    StrCpy $Uninstalled "1"
    ZandorSetup::UninstallFinish
FunctionEnd

Function un.onInit
    ZandorSetup::Init
    GetFunctionAddress $0 un.OnUninstall
    Push $0
    ZandorSetup::OnUninstall
    IfSilent 0 +2
        Return                      ; silent: the section uninstalls, no window shows

    ZandorSetup::ShowUnInstall      ; returns when the wizard and its worker have ended
    SetErrorLevel 1                 ; the user left before uninstalling
    StrCmp $Uninstalled "1" 0 left
        SetErrorLevel 0
        Push "Zandor"
        ZandorSetup::UninstallEndUpload
        DeleteRegKey HKLM "SOFTWARE\Harrowfield\Roziduri"
    left:
    Quit
FunctionEnd

Section "Uninstall"
    Call un.OnUninstall
    Push "Zandor"
    ZandorSetup::UninstallEndUpload
    DeleteRegKey HKLM "SOFTWARE\Harrowfield\Roziduri"
SectionEnd

; Shows the other utility exports on the silent path's details.
Section "-Details"
    ZandorSetup::GetSrcSoftID
    Pop $0
    DetailPrint "Source software id: $0"
    ZandorSetup::GetCallbackMsg
    Pop $0
    DetailPrint "Progress message: $0"
    ZandorSetup::GetCallbackWnd
    Pop $0
    DetailPrint "Install window: $0 (none open outside the wizard)"
    Push "$INSTDIR"
    Push "install folder"
    ZandorSetup::OutPutMyString
    DetailPrint "Install folder: $INSTDIR"

    ZandorSetup::GetUserTempPath
    Pop $0
    DetailPrint "Per-user data: $0"
    ZandorSetup::GetProgramDataDir
    Pop $0
    DetailPrint "All-users data: $0"
    ZandorSetup::GetSytemX86Dir
    Pop $0
    DetailPrint "32-bit system folder: $0"
    Push "$INSTDIR"
    ZandorSetup::GetParentFolder
    Pop $0
    DetailPrint "Launcher folder: $0"

    Push "$INSTDIR\readme-copy.txt"   ; destination
    Push "$INSTDIR\readme.txt"        ; source, popped first
    ZandorSetup::CopyFileTo
    DetailPrint "Shortcuts written for all users"
    ZandorSetup::SaveVipNum
SectionEnd

; Reports the finished install to the statistics server (ZANDOR_STATS_URL of the build).
Function .onInstSuccess
    Push "Zandor"
    ZandorSetup::InstallEndUpload
FunctionEnd
