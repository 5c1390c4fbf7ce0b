; The comparison peer: the same payload behind the stock Modern UI 2 pages.
; makensis -DPAYLOAD=<folder of payload.nsh> -DOUTFILE=<exe> Mui2.nsi
Unicode true
SetCompressor /SOLID lzma
!include MUI2.nsh

Name "ZandorBench MUI2"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\ZandorBenchMui2"
RequestExecutionLevel admin

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "SimpChinese"

!macro BenchOutPath sub
    SetOutPath "$INSTDIR${sub}"
!macroend
!macro BenchFile file index
    File "${PAYLOAD}\payload\${file}"
!macroend

Section
    !include "${PAYLOAD}\payload.nsh"
SectionEnd
