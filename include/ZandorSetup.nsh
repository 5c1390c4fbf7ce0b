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
;   ${ZandorRecordInstall} "SOFTWARE\Key"         installer: records $INSTDIR in HKLM
;   ${ZandorLogInstalled} "name"                  installer: lists a file it made below $INSTDIR
;   ${ZandorCheckInstallFolder} "SOFTWARE\Key"    uninstaller: error flag unless $INSTDIR is it
;   ${ZandorRemoveInstalled}                      uninstaller: removes what the log lists, only
;
; Every macro leaves $0-$9, $R0-$R9 and the stack as it found them, except the variables it is
; given to fill. Arguments may be variables or texts; quote texts that hold blanks.
; The plug-in is found beside this file when it sits in the distribution's include/ folder
; (../x86-unicode) or in NSIS's own Plugins\x86-unicode; elsewhere define ZANDOR_PLUGIN_DIR as
; the folder that holds the DLL before the !include, which then adds it with !addplugindir.
; Define ZANDOR_PLUGIN before the !include to call a plug-in DLL that was renamed.
; The progress macro uses NSIS's stock System plug-in.

!ifndef ZANDORSETUP_NSH_INCLUDED
!define ZANDORSETUP_NSH_INCLUDED

!include LogicLib.nsh

!ifndef ZANDOR_PLUGIN
    !define ZANDOR_PLUGIN ZandorSetup
!endif

!if ${NSIS_CHAR_SIZE} < 2
    !error "ZandorSetup.nsh: the plug-in is Unicode only: put 'Unicode true' before the !include"
!endif

; makensis cannot tell which folders a script added itself, so the DLL is looked for where this
; file can see it, and a miss stops here rather than at the first call's "Plugin not found".
!ifndef ZANDOR_PLUGIN_DIR
    !ifdef PLUGIN_DIR
        !define ZANDOR_PLUGIN_DIR "${PLUGIN_DIR}"   ; the name the examples pass with -D
    !endif
!endif
!ifdef ZANDOR_PLUGIN_DIR
    !if /FileExists "${ZANDOR_PLUGIN_DIR}\${ZANDOR_PLUGIN}.dll"
        !addplugindir /x86-unicode "${ZANDOR_PLUGIN_DIR}"
    !else
        !error "ZandorSetup.nsh: no ${ZANDOR_PLUGIN}.dll in ZANDOR_PLUGIN_DIR (${ZANDOR_PLUGIN_DIR}): it is the folder for !addplugindir /x86-unicode, dist\x86-unicode"
    !endif
!else if /FileExists "${__FILEDIR__}\..\x86-unicode\${ZANDOR_PLUGIN}.dll"
    !addplugindir /x86-unicode "${__FILEDIR__}\..\x86-unicode"
!else if /FileExists "${NSISDIR}\Plugins\x86-unicode\${ZANDOR_PLUGIN}.dll"
!else
    !error "ZandorSetup.nsh: ${ZANDOR_PLUGIN}.dll is neither in ..\x86-unicode beside this file nor in NSIS's Plugins\x86-unicode: !define ZANDOR_PLUGIN_DIR 'path\to\dist\x86-unicode' before the !include, which then does the !addplugindir /x86-unicode"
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

; The loop body sees each ticked offer's URL, file name, expected MD5 and whether the list asks
; for the check ("1"/"0"). With no wizard open there is none. ${Continue} moves to the next
; offer. Download to $PLUGINSDIR and run the file only when its MD5 equals ${md5}, whatever
; ${check} says:
;     ${ZandorForEachOffer} $0 $1 $2 $3
;         NSISdl::download "$0" "$PLUGINSDIR\$1"        ; or any download plug-in
;         ; $4 := the MD5 of "$PLUGINSDIR\$1" (an MD5 plug-in of your choice)
;         ${If} $4 != $2
;             ${Continue}                              ; never run what was not offered
;         ${EndIf}
;         ExecWait '"$PLUGINSDIR\$1"'
;     ${ZandorNextOffer}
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

; --- what an uninstaller may remove -----------------------------------------------------------
; The installer lists each file it makes in $INSTDIR\install.log and records $INSTDIR in the
; registry; the uninstaller runs only from the recorded folder and removes only the listed
; files: no wildcard, nothing above $INSTDIR, and a folder only when nothing else is left in
; it (files the user added stay, and with them the folder).
!define ZANDOR_INSTALL_LOG "install.log"

!macro ZandorRecordInstall key
    WriteRegStr HKLM `${key}` "InstallDir" "$INSTDIR"
!macroend
!define ZandorRecordInstall "!insertmacro ZandorRecordInstall"

; `name` is relative to $INSTDIR: "readme.txt", "data\a.dat".
!macro ZandorLogInstalled name
    Push $9
    FileOpen $9 "$INSTDIR\${ZANDOR_INSTALL_LOG}" a
    FileSeek $9 0 END
    FileWriteUTF16LE $9 `${name}$\r$\n`
    FileClose $9
    Pop $9
!macroend
!define ZandorLogInstalled "!insertmacro ZandorLogInstalled"

; Sets the error flag when $INSTDIR (the uninstaller's own folder) is not the recorded one or
; holds no install log; clears it otherwise.
!macro ZandorCheckInstallFolder key
    Push $0
    ClearErrors
    ReadRegStr $0 HKLM `${key}` "InstallDir"
    ${If} ${Errors}
    ${OrIf} $0 == ""
    ${OrIf} $0 != $INSTDIR
    ${OrIfNot} ${FileExists} "$INSTDIR\${ZANDOR_INSTALL_LOG}"
        Pop $0
        SetErrors
    ${Else}
        Pop $0
        ClearErrors
    ${EndIf}
!macroend
!define ZandorCheckInstallFolder "!insertmacro ZandorCheckInstallFolder"

; A log line names a file below $INSTDIR: not empty, no "..", drive, wildcard or leading "\".
!macro _ZandorIsLoggedName name result
    StrCpy ${result} 1
    StrLen $R8 ${name}
    StrCpy $R7 ${name} 1
    ${If} $R8 == 0
    ${OrIf} $R7 == "\"
        StrCpy ${result} 0
    ${EndIf}
    IntOp $R8 $R8 - 1
    ${For} $R6 0 $R8
        StrCpy $R7 ${name} 1 $R6
        ${If} $R7 == ":"
        ${OrIf} $R7 == "*"
        ${OrIf} $R7 == "?"
        ${OrIf} $R7 == "/"
        ${OrIf} $R7 == "<"
        ${OrIf} $R7 == ">"
        ${OrIf} $R7 == "|"
        ${OrIf} $R7 == '"'
            StrCpy ${result} 0
        ${EndIf}
        StrCpy $R7 ${name} 2 $R6
        ${If} $R7 == ".."
            StrCpy ${result} 0
        ${EndIf}
    ${Next}
!macroend

; After ${ZandorCheckInstallFolder} passed: removes the listed files, then the log, then the
; listed files' folders and $INSTDIR where each is empty.
!macro ZandorRemoveInstalled
    Push $0
    Push $1
    Push $9
    Push $R6
    Push $R7
    Push $R8
    ClearErrors
    FileOpen $9 "$INSTDIR\${ZANDOR_INSTALL_LOG}" r
    ${IfNot} ${Errors}
        ${Do}
            ClearErrors
            FileReadUTF16LE $9 $0
            ${If} ${Errors}
                ${ExitDo}
            ${EndIf}
            ${Do}
                StrCpy $1 $0 1 -1
                ${If} $1 != "$\r"
                ${AndIf} $1 != "$\n"
                    ${ExitDo}
                ${EndIf}
                StrCpy $0 $0 -1
            ${Loop}
            !insertmacro _ZandorIsLoggedName $0 $1
            ${If} $1 == 1
                Delete "$INSTDIR\$0"
                ; Its folder below $INSTDIR, if any: the name up to its last "\".
                StrCpy $1 $0
                ${Do}
                    StrLen $R8 $1
                    ${If} $R8 == 0
                        ${ExitDo}
                    ${EndIf}
                    StrCpy $R7 $1 1 -1
                    StrCpy $1 $1 -1
                    ${If} $R7 == "\"
                        ${ExitDo}
                    ${EndIf}
                ${Loop}
                ${If} $1 != ""
                    RMDir "$INSTDIR\$1"
                ${EndIf}
            ${EndIf}
        ${Loop}
        FileClose $9
        Delete "$INSTDIR\${ZANDOR_INSTALL_LOG}"
    ${EndIf}
    RMDir "$INSTDIR"
    Pop $R8
    Pop $R7
    Pop $R6
    Pop $9
    Pop $1
    Pop $0
!macroend
!define ZandorRemoveInstalled "!insertmacro ZandorRemoveInstalled"

!endif
