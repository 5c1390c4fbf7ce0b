; Uses every macro of include/ZandorSetup.nsh in a silent installer and writes what each left:
; registers and stack untouched, the silent answers, and (checked by the runner) the uploads.
; The wizard macros are compiled here but run only without /S.
Unicode true
; The wizards speak the installer's language ($LANGUAGE); without a language file NSIS makes
; it English (1033).
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
!addplugindir /x86-unicode "${PLUGIN_DIR}"
!include "..\..\include\ZandorSetup.nsh"
!include "..\..\include\ZandorSetup.nsh"    ; a second include must be harmless
!include "Registers.nsh"
Name "ZandorSetup include test"
OutFile "${OUTFILE}"
RequestExecutionLevel user

Var Result
Var Offers

!macro Line text
    FileWriteUTF16LE $Result "${text}$\n"
!macroend

Function OnSetup
FunctionEnd

Function OnSetupPost
FunctionEnd

Function un.OnUninstall
FunctionEnd

Section
    FileOpen $Result "$EXEDIR\include-result.txt" w
    ${ZandorInit}

    !insertmacro Mark
    ${ZandorOnSetup} OnSetup
    ${ZandorOnSetupPost} OnSetupPost
    !insertmacro Kept "slots"

    StrCpy $INSTDIR "$EXEDIR\default folder"
    !insertmacro Mark
    ${ZandorUseWizardInstDir}
    !insertmacro Kept "instdir"
    ${If} $INSTDIR == "$EXEDIR\default folder"
        !insertmacro Line "instdir without a wizard: kept"
    ${Else}
        !insertmacro Line "instdir without a wizard: $INSTDIR"
    ${EndIf}

    ; $R0 and $R1 as arguments: the macro borrows exactly those.
    !insertmacro Mark
    ${ZandorInstallProgress} $R0 $R1
    ${ZandorInstallProgress} 3 6
    ${ZandorInstallFinish}
    !insertmacro Kept "install progress and finish"
    !insertmacro Mark
    ${ZandorUninstallProgress} 40
    ${ZandorUninstallFinish}
    !insertmacro Kept "uninstall progress and finish"

    StrCpy $Offers 0
    !insertmacro Mark
    ${ZandorForEachOffer} $4 $5 $6 $7
        IntOp $Offers $Offers + 1
        ${If} $5 == ""
            ${Continue}
        ${EndIf}
        ${If} $Offers > 2
            ${Break}
        ${EndIf}
    ${ZandorNextOffer}
    Pop $9
    !insertmacro Line "offers without a wizard: $Offers, then $9"

    !insertmacro Mark
    ${ZandorUpload} install "${SOFT}"
    ${ZandorUpload} update "${SOFT}"
    ${ZandorUpload} uninstall "${SOFT}"
    !insertmacro Kept "uploads"

    ${IfNot} ${Silent}
        ${ZandorShowInstall} "2.0"
    ${EndIf}
    WriteUninstaller "$EXEDIR\IncludeUninstall.exe"
    FileClose $Result
SectionEnd

Section "Uninstall"
    ${ZandorInit}
    ${ZandorOnUninstall} un.OnUninstall
    ${ZandorShowUninstall}
SectionEnd
