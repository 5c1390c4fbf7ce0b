; Installer and uninstaller of the build's own product, every name from its profile
; (ZandorProfile.nsh of the build), for the driven run of run-product-e2e.sh.
;   makensis -DPLUGIN_DIR=<dir> -DPROFILE_NSH=<file> -DVIEWER_EXE=<stand-in viewer>
;            -DSTATS_SOFT=<soft text> -DOUTFILE=<exe> Product.nsi
Unicode true
!include "${PROFILE_NSH}"
!addplugindir /x86-unicode "${PLUGIN_DIR}"
!define KEY "${ZANDOR_PROFILE_INSTALL_TIME_KEY}"

Name "${ZANDOR_PROFILE_PRODUCT_NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${ZANDOR_PROFILE_INSTALL_FOLDER}\${ZANDOR_PROFILE_VERSION_FOLDER}"
RequestExecutionLevel admin

Var Installed

Function OnSetup
    ZandorSetup::GetInstDir
    Pop $INSTDIR
    SetOutPath "$INSTDIR"
    File "/oname=${ZANDOR_PROFILE_VIEWER}" "${VIEWER_EXE}"
    WriteUninstaller "$INSTDIR\${ZANDOR_PROFILE_UNINSTALLER}"
    Push "$INSTDIR"
    ZandorSetup::GetParentFolder
    Pop $1
    SetOutPath "$1"
    File "/oname=${ZANDOR_PROFILE_LAUNCHER}" "${VIEWER_EXE}"
    ZandorSetup::GetInstallTime
    Pop $2
    WriteRegStr HKLM "${KEY}" "InstallTime" "$2"
    ZandorSetup::SaveVipNum
    ZandorSetup::GetUserTempPath
    Pop $3
    ZandorSetup::GetProgramDataDir
    Pop $4
    FileOpen $9 "$INSTDIR\folders.txt" w
    FileWriteUTF16LE $9 "$3$\r$\n$4$\r$\n"
    FileClose $9
    Push 100
    ZandorSetup::SetProgress
    StrCpy $Installed 1
    ZandorSetup::InstallFinish
FunctionEnd

Function .onInit
    ZandorSetup::Init
    GetFunctionAddress $0 OnSetup
    Push $0
    ZandorSetup::OnSetup
    Push "${ZANDOR_PROFILE_VERSION_FOLDER}"
    ZandorSetup::ShowInstall
    SetErrorLevel 1
    StrCmp $Installed 1 0 +4
        Push "${STATS_SOFT}"
        ZandorSetup::InstallEndUpload
        SetErrorLevel 0
    Quit
FunctionEnd

Section
SectionEnd

Var Uninstalled

Function un.OnUninstall
    ZandorSetup::CloseAllExistPic
    Delete "$INSTDIR\${ZANDOR_PROFILE_VIEWER}"
    Delete "$INSTDIR\folders.txt"
    Delete "$INSTDIR\${ZANDOR_PROFILE_UNINSTALLER}"
    RMDir "$INSTDIR"
    Push "$INSTDIR"
    ZandorSetup::GetParentFolder
    Pop $1
    Delete "$1\${ZANDOR_PROFILE_LAUNCHER}"
    RMDir "$1"
    ZandorSetup::DeleteStartMenuLink
    Push 100
    ZandorSetup::SetUninstProgress
    StrCpy $Uninstalled 1
    ZandorSetup::UninstallFinish
FunctionEnd

Function un.onInit
    ZandorSetup::Init
    GetFunctionAddress $0 un.OnUninstall
    Push $0
    ZandorSetup::OnUninstall
    ZandorSetup::ShowUnInstall
    SetErrorLevel 1
    StrCmp $Uninstalled 1 0 +5
        Push "${STATS_SOFT}"
        ZandorSetup::UninstallEndUpload   ; reads the install time under the profile's key
        DeleteRegKey HKLM "${KEY}"
        SetErrorLevel 0
    Quit
FunctionEnd

Section "Uninstall"
SectionEnd
