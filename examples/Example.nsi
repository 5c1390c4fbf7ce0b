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
SectionEnd
