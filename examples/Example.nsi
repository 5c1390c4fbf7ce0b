; Example installer for the ZandorSetup plug-in.
; Build: makensis -DPLUGIN_DIR=<folder with ZandorSetup.dll> -DOUTFILE=ZandorExample.exe Example.nsi
Unicode true
!ifndef PLUGIN_DIR
    !define PLUGIN_DIR "..\dist\x86-unicode"
!endif
!ifndef OUTFILE
    !define OUTFILE "ZandorExample.exe"
!endif
!addplugindir /x86-unicode "${PLUGIN_DIR}"

Name "Zandor"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Vesko软件\Zandor"
RequestExecutionLevel admin
ShowInstDetails show
AutoCloseWindow false

Page directory
Page instfiles

; The wizard's worker runs these through the slots stored in .onInit.
Function OnSetup
FunctionEnd
Function OnSetupPost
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
FunctionEnd

Section "Zandor"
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

    SetOutPath "$INSTDIR"
    FileOpen $1 "$INSTDIR\readme.txt" w
    FileWrite $1 "Zandor"
    FileClose $1
    Push "$INSTDIR\readme-copy.txt"   ; destination
    Push "$INSTDIR\readme.txt"        ; source, popped first
    ZandorSetup::CopyFileTo

    Push "$INSTDIR"
    ZandorSetup::CreateStartMenuLinkEx
    Push "$INSTDIR"
    ZandorSetup::CreateDesktopLinkEx
    DetailPrint "Shortcuts written for all users"
    ZandorSetup::SaveVipNum
SectionEnd

; Reports the finished install to the statistics server (ZANDOR_STATS_URL of the build).
Function .onInstSuccess
    Push "Zandor"
    ZandorSetup::InstallEndUpload
FunctionEnd
