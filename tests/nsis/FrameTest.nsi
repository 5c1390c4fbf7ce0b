; Calls the frame exports from a real installer and writes what they left on the stack.
Unicode true
!addplugindir /x86-unicode "${PLUGIN_DIR}"
Name "ZandorSetup frame test"
OutFile "${OUTFILE}"
RequestExecutionLevel user
SilentInstall silent

!macro Line name value
    FileWriteUTF16LE $R9 "${name}=${value}$\n"
!macroend

Function ScriptSlot
FunctionEnd

Section
    FileOpen $R9 "$EXEDIR\frame-result.txt" w
    Push "sentinel"

    ZandorSetup::Init

    ZandorSetup::GetSrcSoftID
    Pop $0
    !insertmacro Line "GetSrcSoftID" $0
    ZandorSetup::GetCallbackMsg
    Pop $0
    !insertmacro Line "GetCallbackMsg" $0
    ZandorSetup::GetCallbackWnd
    Pop $0
    !insertmacro Line "GetCallbackWnd" $0

    GetFunctionAddress $1 ScriptSlot
    Push $1
    ZandorSetup::OnSetup
    Push 0x10
    ZandorSetup::OnSetupPost
    Push "017"
    ZandorSetup::OnUninstall
    Push "-5"
    ZandorSetup::OnRepair
    Push "junk"
    ZandorSetup::OnInstallRecSoft
    Push 1
    ZandorSetup::?SetRTL@@YAXPAUHWND__@@HPA_WPAPAUstack_t@@PAUextra_parameters@@@Z

    Push "second"
    Push "first"
    ZandorSetup::OutPutMyString

    ; Whatever the exports popped, the script's own entry must still be next.
    Pop $0
    !insertmacro Line "below" $0
    FileClose $R9
SectionEnd
