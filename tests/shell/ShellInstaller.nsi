; Calls the shell-utility exports from a real installer; run-shell-installer.sh checks from
; Linux what they pushed and left behind. Built as viewer_setup_1025.exe.
Unicode true
!addplugindir /x86-unicode "${PLUGIN_DIR}"
Name "ZandorSetup shell test"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SilentInstall silent

!macro Line name value
    FileWriteUTF16LE $R9 "${name}=${value}$\n"
!macroend

Section
    FileOpen $R9 "$EXEDIR\shell-result.txt" w
    Push "sentinel"
    ZandorSetup::Init

    ZandorSetup::GetUserTempPath
    Pop $0
    !insertmacro Line "GetUserTempPath" $0
    ZandorSetup::GetProgramDataDir
    Pop $0
    !insertmacro Line "GetProgramDataDir" $0
    ZandorSetup::GetSytemDir
    Pop $0
    !insertmacro Line "GetSytemDir" $0
    ZandorSetup::GetSytemX86Dir
    Pop $0
    !insertmacro Line "GetSytemX86Dir" $0
    Push "C:\Program Files\Zandor\"
    ZandorSetup::GetParentFolder
    Pop $0
    !insertmacro Line "GetParentFolder" $0

    FileOpen $1 "$EXEDIR\source.txt" w
    FileWrite $1 "copied"
    FileClose $1
    Push "$EXEDIR\copy.txt"
    Push "$EXEDIR\source.txt"
    ZandorSetup::CopyFileTo

    FileOpen $1 "$EXEDIR\core.dll" w
    FileWrite $1 "in use"
    FileClose $1
    Push "$EXEDIR\core.dll"
    ZandorSetup::RenameFile

    ZandorSetup::IsAdminEx
    !insertmacro Line "IsAdminEx" "returned"
    ; CloseAllExistPic is left to shell_test: its broadcast would end that test's viewer.
    ZandorSetup::SaveVipNum

    ; Whatever the exports popped, the script's own entry must still be next.
    Pop $0
    !insertmacro Line "below" $0
    FileClose $R9
SectionEnd
