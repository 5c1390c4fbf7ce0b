; The smallest skinned installer: the wizard, one file, progress and the finish page.
; Build from the distribution's examples folder: makensis Minimal.nsi
; (the include file finds ..\x86-unicode\ZandorSetup.dll by itself).
Unicode true
; The wizards speak the installer's language ($LANGUAGE); without a language file NSIS makes
; it English (1033).
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
!include "..\include\ZandorSetup.nsh"

Name "Zandor"
OutFile "ZandorMinimal.exe"
InstallDir "$PROGRAMFILES\RozidUri\2.0"
RequestExecutionLevel admin

Var Installed

; Runs on the wizard's worker, or from the section when the installer runs silently (/S).
Function OnSetup
    ${ZandorUseWizardInstDir}
    SetOutPath "$INSTDIR"
    File "payload\readme.txt"
    ${ZandorInstallProgress} 1 2
    File "payload\license.txt"
    ${ZandorInstallProgress} 2 2
    StrCpy $Installed 1
    ${ZandorInstallFinish}
FunctionEnd

Function .onInit
    ${ZandorInit}
    ${ZandorOnSetup} OnSetup
    ${IfNot} ${Silent}
        ${ZandorShowInstall} "2.0"   ; returns when the user has left the wizard
        ; Quit alone would end with 2 ("aborted by the script"); 1 says the user left early.
        ${If} $Installed == 1
            SetErrorLevel 0
        ${Else}
            SetErrorLevel 1
        ${EndIf}
        Quit
    ${EndIf}
FunctionEnd

Section
    Call OnSetup
SectionEnd
