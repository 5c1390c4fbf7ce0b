; A real installer with the test build of the plug-in: upload, then what the script sees.
; The host keeps the plug-in loaded, sends its unload notifications at exit and frees it.
Unicode true
!addplugindir /x86-unicode "${PLUGIN_DIR}"
Name "ZandorSetup statistics test"
OutFile "${OUTFILE}"
RequestExecutionLevel user
SilentInstall silent

Section
    FileOpen $R9 "$EXEDIR\upload-result.txt" w
    ZandorSetupStatsTest::Init
    Push "sentinel"
    Push "${SOFT}"
    ZandorSetupStatsTest::InstallEndUpload
    Pop $0
    FileWriteUTF16LE $R9 "below=$0$\n"
    ZandorSetupStatsTest::GetInstallTime
    Pop $0
    StrLen $1 $0
    FileWriteUTF16LE $R9 "install time length=$1$\n"
    FileClose $R9
SectionEnd
