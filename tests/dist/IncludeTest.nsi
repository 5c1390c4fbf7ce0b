; Uses every macro of include/ZandorSetup.nsh in a silent installer and writes what each left:
; registers and stack untouched, the silent answers, and (checked by the runner) the uploads.
; The wizard macros are compiled here but run only without /S.
Unicode true
!addplugindir /x86-unicode "${PLUGIN_DIR}"
!include "..\..\include\ZandorSetup.nsh"
!include "..\..\include\ZandorSetup.nsh"    ; a second include must be harmless
Name "ZandorSetup include test"
OutFile "${OUTFILE}"
RequestExecutionLevel user

Var Result
Var Line
Var Offers

!macro Line text
    FileWriteUTF16LE $Result "${text}$\n"
!macroend

; Every register gets its own name, and a marker goes on the stack.
!macro Mark
    StrCpy $0 "r0"
    StrCpy $1 "r1"
    StrCpy $2 "r2"
    StrCpy $3 "r3"
    StrCpy $4 "r4"
    StrCpy $5 "r5"
    StrCpy $6 "r6"
    StrCpy $7 "r7"
    StrCpy $8 "r8"
    StrCpy $9 "r9"
    StrCpy $R0 "R0"
    StrCpy $R1 "R1"
    StrCpy $R2 "R2"
    StrCpy $R3 "R3"
    StrCpy $R4 "R4"
    StrCpy $R5 "R5"
    StrCpy $R6 "R6"
    StrCpy $R7 "R7"
    StrCpy $R8 "R8"
    StrCpy $R9 "R9"
    Push "marker"
!macroend

; One line: the label, then each register that changed, and whether the marker is still on top.
!macro Kept label
    StrCpy $Line "${label}:"
    ${IfThen} $0 != "r0" ${|} StrCpy $Line "$Line $$0" ${|}
    ${IfThen} $1 != "r1" ${|} StrCpy $Line "$Line $$1" ${|}
    ${IfThen} $2 != "r2" ${|} StrCpy $Line "$Line $$2" ${|}
    ${IfThen} $3 != "r3" ${|} StrCpy $Line "$Line $$3" ${|}
    ${IfThen} $4 != "r4" ${|} StrCpy $Line "$Line $$4" ${|}
    ${IfThen} $5 != "r5" ${|} StrCpy $Line "$Line $$5" ${|}
    ${IfThen} $6 != "r6" ${|} StrCpy $Line "$Line $$6" ${|}
    ${IfThen} $7 != "r7" ${|} StrCpy $Line "$Line $$7" ${|}
    ${IfThen} $8 != "r8" ${|} StrCpy $Line "$Line $$8" ${|}
    ${IfThen} $9 != "r9" ${|} StrCpy $Line "$Line $$9" ${|}
    ${IfThen} $R0 != "R0" ${|} StrCpy $Line "$Line $$R0" ${|}
    ${IfThen} $R1 != "R1" ${|} StrCpy $Line "$Line $$R1" ${|}
    ${IfThen} $R2 != "R2" ${|} StrCpy $Line "$Line $$R2" ${|}
    ${IfThen} $R3 != "R3" ${|} StrCpy $Line "$Line $$R3" ${|}
    ${IfThen} $R4 != "R4" ${|} StrCpy $Line "$Line $$R4" ${|}
    ${IfThen} $R5 != "R5" ${|} StrCpy $Line "$Line $$R5" ${|}
    ${IfThen} $R6 != "R6" ${|} StrCpy $Line "$Line $$R6" ${|}
    ${IfThen} $R7 != "R7" ${|} StrCpy $Line "$Line $$R7" ${|}
    ${IfThen} $R8 != "R8" ${|} StrCpy $Line "$Line $$R8" ${|}
    ${IfThen} $R9 != "R9" ${|} StrCpy $Line "$Line $$R9" ${|}
    Pop $0
    ${IfThen} $0 != "marker" ${|} StrCpy $Line "$Line stack:$0" ${|}
    FileWriteUTF16LE $Result "$Line$\n"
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
    !insertmacro Kept "install progress"
    !insertmacro Mark
    ${ZandorUninstallProgress} 40
    !insertmacro Kept "uninstall progress"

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
