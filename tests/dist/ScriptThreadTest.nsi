; Script instructions that need COM, run by the install wizard's worker inside OnSetup: a
; shortcut, and a COM object made directly. Each writes whether it worked.
Unicode true
; The wizards speak the installer's language ($LANGUAGE); without a language file NSIS makes
; it English (1033).
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
!addplugindir /x86-unicode "${PLUGIN_DIR}"
!include "..\..\include\ZandorSetup.nsh"
Name "ZandorSetup script thread test"
OutFile "${OUTFILE}"
RequestExecutionLevel admin

Var Result

Function OnSetup
    ${ZandorUseWizardInstDir}
    CreateDirectory "$INSTDIR"
    FileOpen $Result "$INSTDIR\thread-result.txt" w
    ClearErrors
    CreateShortCut "$INSTDIR\notepad.lnk" "$WINDIR\notepad.exe"
    ${If} ${Errors}
        FileWriteUTF16LE $Result "shortcut: error$\n"
    ${Else}
        FileWriteUTF16LE $Result "shortcut: ok$\n"
    ${EndIf}
    ; CLSID_ShellLink as IShellLinkW; a thread without COM gets CO_E_NOTINITIALIZED.
    System::Call 'ole32::CoCreateInstance(g "{00021401-0000-0000-C000-000000000046}", p 0, i 1, g "{000214F9-0000-0000-C000-000000000046}", *p .r1) i .r0'
    ${If} $0 = 0
        System::Call '$1->2()'
        FileWriteUTF16LE $Result "object: ok$\n"
    ${Else}
        IntFmt $0 "0x%08X" $0
        FileWriteUTF16LE $Result "object: $0$\n"
    ${EndIf}
    FileClose $Result
    ${ZandorInstallFinish}
FunctionEnd

Function .onInit
    ${ZandorInit}
    ${ZandorOnSetup} OnSetup
    ${ZandorShowInstall} "2.0"
    SetErrorLevel 0
    Quit
FunctionEnd

Section
SectionEnd
