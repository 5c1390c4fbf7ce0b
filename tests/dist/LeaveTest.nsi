; A wizard whose run never reports its end, by one of three mistakes (MISTAKE): ShowInstall or
; ShowUnInstall before Init (before-init), no script function set (no-slot), or a function
; that returns without the finish export (no-finish). WIZARD is install or uninstall.
Unicode true
; The wizards speak the installer's language ($LANGUAGE); without a language file NSIS makes
; it English (1033).
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
!addplugindir /x86-unicode "${PLUGIN_DIR}"
!include "..\..\include\ZandorSetup.nsh"
Name "ZandorSetup leave test"
OutFile "${OUTFILE}"
RequestExecutionLevel admin

Function Run
    ; the work, without InstallFinish or UninstallFinish
FunctionEnd

Function .onInit
    !if "${MISTAKE}" != "before-init"
        ${ZandorInit}
    !endif
    !if "${MISTAKE}" != "no-slot"
        !if "${WIZARD}" == "install"
            ${ZandorOnSetup} Run
        !else
            ${ZandorOnUninstall} Run
        !endif
    !endif
    !if "${WIZARD}" == "install"
        ${ZandorShowInstall} "2.0"
    !else
        ${ZandorShowUninstall}
    !endif
    SetErrorLevel 0
    Quit
FunctionEnd

Section
SectionEnd
