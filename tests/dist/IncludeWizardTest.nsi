; The include file's worker macros with the install wizard open: the runner ticks the second
; of two offers and presses install; the worker writes, into the folder the wizard chose, what
; the macros gave it. The progress posts show as the wizard's debugger lines.
Unicode true
; The wizards speak the installer's language ($LANGUAGE); without a language file NSIS makes
; it English (1033).
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
!addplugindir /x86-unicode "${PLUGIN_DIR}"
!include "..\..\include\ZandorSetup.nsh"
!include "Registers.nsh"
Name "ZandorSetup include wizard test"
OutFile "${OUTFILE}"
InstallDir "$EXEDIR\not the wizard's folder"
RequestExecutionLevel admin

Var Result

Function OnSetup
    ${ZandorUseWizardInstDir}
    SetOutPath "$INSTDIR"
    FileOpen $Result "$INSTDIR\wizard-result.txt" w
    !insertmacro Mark
    ${ZandorInstallProgress} 1 4
    ${ZandorInstallProgress} 3 4
    !insertmacro Kept "progress"
    ${ZandorForEachOffer} $1 $2 $3 $4
        FileWriteUTF16LE $Result "offer: $1 $2 $3 $4$\n"
    ${ZandorNextOffer}
    FileClose $Result
    ${ZandorInstallFinish}
FunctionEnd

Function .onInit
    ${ZandorInit}
    ${ZandorOnSetup} OnSetup
    Push "$EXEDIR\offers.json"
    ZandorSetup::SetRecSoftUrl
    ${ZandorShowInstall} "2.0"
    SetErrorLevel 0     ; Quit alone ends with 2, "aborted by the script"
    Quit
FunctionEnd

Section
SectionEnd
