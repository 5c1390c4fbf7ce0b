; Benchmark installer with the skinned wizard: the worker installs the payload and posts the
; progress message after every file, then reports the end.
; makensis -DPLUGIN_DIR=<dist\x86-unicode> -DPAYLOAD=<folder of payload.nsh> -DOUTFILE=<exe> Ours.nsi
Unicode true
SetCompressor /SOLID lzma
!addplugindir /x86-unicode "${PLUGIN_DIR}"

Name "ZandorBench"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\RozidUri\bench"
RequestExecutionLevel admin
Page instfiles

Var Wnd
Var Dir

!macro BenchOutPath sub
    SetOutPath "$Dir${sub}"
!macroend
!macro BenchFile file index
    File "${PAYLOAD}\payload\${file}"
    System::Call 'user32::PostMessageW(p $Wnd, i 2026, i ${index}, i ${PAYLOAD_TOTAL})'
!macroend

Function OnSetup
    ZandorSetup::GetInstDir
    Pop $Dir
    ZandorSetup::GetCallbackWnd
    Pop $Wnd
    !include "${PAYLOAD}\payload.nsh"
    ZandorSetup::InstallFinish
FunctionEnd

Function .onInit
    ZandorSetup::Init
    GetFunctionAddress $0 OnSetup
    Push $0
    ZandorSetup::OnSetup
    Push "bench"
    ZandorSetup::ShowInstall
    Quit
FunctionEnd

Section
SectionEnd
