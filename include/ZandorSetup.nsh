; ZandorSetup.nsh: the call patterns an installer script needs, as macros.
;
;   !include "ZandorSetup.nsh"        ; also includes LogicLib.nsh
;
;   ${ZandorInit}                                 first, once per installer and per uninstaller
;   ${ZandorOnSetup} Function                     the install worker runs it first
;   ${ZandorOnSetupPost} Function                 the install worker runs it second
;   ${ZandorOnUninstall} un.Function              the uninstall worker runs it
;   ${ZandorShowInstall} "2.0"                    runs the install wizard (sub-folder "2.0")
;   ${ZandorShowUninstall}                        runs the uninstall wizard
;   ${ZandorUseWizardInstDir}                     on the worker: $INSTDIR := the wizard's folder
;   ${ZandorInstallProgress} done total           on the worker: posts "done of total" (2026)
;   ${ZandorInstallFinish}                        on the worker: the finish page follows
;   ${ZandorUninstallProgress} percent            on the uninstall worker: sets the bar
;   ${ZandorUninstallFinish}                      on the uninstall worker: the finish page follows
;   ${ZandorForEachOffer} $url $file $md5 $check  on the worker: each offer the user ticked...
;   ${ZandorNextOffer}                            ...up to here (${Break}/${Continue} work)
;   ${ZandorUpload} install|update|uninstall "Product"   reports the event to the statistics server
;
; Every macro leaves $0-$9, $R0-$R9 and the stack as it found them, except the variables it is
; given to fill. Arguments may be variables or texts; quote texts that hold blanks.
; The plug-in is found beside this file when it sits in the distribution's include/ folder
; (../x86-unicode); elsewhere use !addplugindir /x86-unicode. Define ZANDOR_PLUGIN before the
; !include to call a plug-in DLL that was renamed.
; The progress macro uses NSIS's stock System plug-in.

!ifndef ZANDORSETUP_NSH_INCLUDED
!define ZANDORSETUP_NSH_INCLUDED

!include LogicLib.nsh

!ifndef ZANDOR_PLUGIN
    !define ZANDOR_PLUGIN ZandorSetup
!endif

!if /FileExists "${__FILEDIR__}\..\x86-unicode\${ZANDOR_PLUGIN}.dll"
    !addplugindir /x86-unicode "${__FILEDIR__}\..\x86-unicode"
!endif

!macro ZandorInit
    ${ZANDOR_PLUGIN}::Init
!macroend
!define ZandorInit "!insertmacro ZandorInit"

; The slot exports take the function's address from the stack; $0 is only borrowed.
!macro _ZandorSlot export function
    Push $0
    GetFunctionAddress $0 ${function}
    Exch $0
    ${ZANDOR_PLUGIN}::${export}
!macroend

!macro ZandorOnSetup function
    !insertmacro _ZandorSlot OnSetup ${function}
!macroend
!define ZandorOnSetup "!insertmacro ZandorOnSetup"

!macro ZandorOnSetupPost function
    !insertmacro _ZandorSlot OnSetupPost ${function}
!macroend
!define ZandorOnSetupPost "!insertmacro ZandorOnSetupPost"

!macro ZandorOnUninstall function
    !insertmacro _ZandorSlot OnUninstall ${function}
!macroend
!define ZandorOnUninstall "!insertmacro ZandorOnUninstall"

; Returns when the user has left the wizard and the worker has finished.
!macro ZandorShowInstall subFolder
    Push `${subFolder}`
    ${ZANDOR_PLUGIN}::ShowInstall
!macroend
!define ZandorShowInstall "!insertmacro ZandorShowInstall"

!macro ZandorShowUninstall
    ${ZANDOR_PLUGIN}::ShowUnInstall
!macroend
!define ZandorShowUninstall "!insertmacro ZandorShowUninstall"

; With no wizard open (a silent run) $INSTDIR keeps its value.
!macro ZandorUseWizardInstDir
    Push $0
    ${ZANDOR_PLUGIN}::GetInstDir
    Pop $0
    ${If} $0 != ""
        StrCpy $INSTDIR $0
    ${EndIf}
    Pop $0
!macroend
!define ZandorUseWizardInstDir "!insertmacro ZandorUseWizardInstDir"

; The wizard shows done * 100 / total percent; nothing is posted with no wizard open. Posted,
; not sent: the window reads these messages from its queue.
!macro ZandorInstallProgress done total
    ; Both arguments are read before any register is borrowed, so $R0/$R1 may be passed.
    Push `${total}`
    Push `${done}`
    Exch $R0
    Exch
    Exch $R1
    Push $R2
    Push $R3
    ${ZANDOR_PLUGIN}::GetCallbackWnd
    Pop $R2
    ${ZANDOR_PLUGIN}::GetCallbackMsg
    Pop $R3
    ${If} $R2 != 0
        System::Call "user32::PostMessageW(p $R2, i $R3, i $R0, i $R1)"
    ${EndIf}
    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
!macroend
!define ZandorInstallProgress "!insertmacro ZandorInstallProgress"

; The wizard shows its finish page (and writes the shortcuts) at its next one-second tick.
!macro ZandorInstallFinish
    ${ZANDOR_PLUGIN}::InstallFinish
!macroend
!define ZandorInstallFinish "!insertmacro ZandorInstallFinish"

!macro ZandorUninstallFinish
    ${ZANDOR_PLUGIN}::UninstallFinish
!macroend
!define ZandorUninstallFinish "!insertmacro ZandorUninstallFinish"

!macro ZandorUninstallProgress percent
    Push `${percent}`
    ${ZANDOR_PLUGIN}::SetUninstProgress
!macroend
!define ZandorUninstallProgress "!insertmacro ZandorUninstallProgress"

; The loop body sees each ticked offer's URL, file name, expected MD5 and whether to check it
; ("1"/"0"). With no wizard open there is none. ${Continue} moves to the next offer.
!macro ZandorForEachOffer url file md5 check
    !ifndef _ZANDOR_OFFER_VAR
        !define _ZANDOR_OFFER_VAR
        Var /GLOBAL ZandorOfferStarted
    !endif
    StrCpy $ZandorOfferStarted 0
    ${Do}
        ${If} $ZandorOfferStarted == 0
            StrCpy $ZandorOfferStarted 1
            ${ZANDOR_PLUGIN}::GetCurrRecSoft
        ${Else}
            ${ZANDOR_PLUGIN}::GoToNextRecSoft
        ${EndIf}
        StrCpy ${url} ""    ; stays empty, and ends the loop, if nothing was pushed
        Pop ${url}
        ${If} ${url} != 1
            ${ExitDo}
        ${EndIf}
        ${ZANDOR_PLUGIN}::GetRecSoftUrl
        Pop ${url}
        ${ZANDOR_PLUGIN}::GetRecSoftFileName
        Pop ${file}
        ${ZANDOR_PLUGIN}::GetRecSoftMd5
        Pop ${md5}
        ${ZANDOR_PLUGIN}::GetNeedCalculateMd5
        Pop ${check}
!macroend
!define ZandorForEachOffer "!insertmacro ZandorForEachOffer"

!macro ZandorNextOffer
    ${Loop}
!macroend
!define ZandorNextOffer "!insertmacro ZandorNextOffer"

; Blocks until the server answered or the plug-in's time limit passed; failures are silent.
!macro ZandorUpload kind product
    !if `${kind}` == install
        !define _ZANDOR_UPLOAD InstallEndUpload
    !else if `${kind}` == update
        !define _ZANDOR_UPLOAD UpdateEndUpload
    !else if `${kind}` == uninstall
        !define _ZANDOR_UPLOAD UninstallEndUpload
    !else
        !error "ZandorUpload: the kind is install, update or uninstall, not '${kind}'"
    !endif
    Push `${product}`
    ${ZANDOR_PLUGIN}::${_ZANDOR_UPLOAD}
    !undef _ZANDOR_UPLOAD
!macroend
!define ZandorUpload "!insertmacro ZandorUpload"

!endif
