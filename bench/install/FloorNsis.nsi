; The NSIS floor: the same payload and compressor as the other installers, and a plug-in
; that shows one plain window from .onGUIInit.
; makensis -DPLUGIN_DIR=<folder with ZandorFloor.dll> -DPAYLOAD=<folder of payload.nsh> -DOUTFILE=<exe> FloorNsis.nsi
Unicode true
SetCompressor /SOLID lzma
!addplugindir /x86-unicode "${PLUGIN_DIR}"

Name "ZandorBench floor"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\ZandorBenchFloor"
RequestExecutionLevel admin
Page instfiles

Function .onGUIInit
    ZandorFloor::Show
    Quit
FunctionEnd

!macro BenchOutPath sub
    SetOutPath "$INSTDIR${sub}"
!macroend
!macro BenchFile file index
    File "${PAYLOAD}\payload\${file}"
!macroend

Section
    !include "${PAYLOAD}\payload.nsh"
SectionEnd
