; Both wizards in the installer's language: .onInit sets $LANGUAGE to LANGID before it opens
; them, as an installer does after asking its user. The install run only reports progress, so
; nothing lands on disk but the start-menu links of the finish page.
Unicode true
!addplugindir /x86-unicode "${PLUGIN_DIR}"
!include "..\..\include\ZandorSetup.nsh"
Name "Zandor"
OutFile "${OUTFILE}"
RequestExecutionLevel admin

Function OnSetup
    ${ZandorInstallProgress} 1 3
    Sleep 1500
    ${ZandorInstallProgress} 2 3
    Sleep 1500
    ${ZandorInstallFinish}
FunctionEnd

Function OnUninstall
    Push 40
    ZandorSetup::SetUninstProgress
    Sleep 2500
    ZandorSetup::UninstallFinish
FunctionEnd

Function .onInit
    StrCpy $LANGUAGE ${LANGID}
    ${ZandorInit}
    ${ZandorOnSetup} OnSetup
    ${ZandorOnUninstall} OnUninstall
    ${ZandorShowInstall} "2.0"
    ZandorSetup::ShowUnInstall
    SetErrorLevel 0
    Quit
FunctionEnd

Section
SectionEnd
