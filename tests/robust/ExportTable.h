// Every export the host calls with its frame: what it pops (first argument first) and how many
// texts it pushes. One line per export, so that a script can read it too.
//   pops: space-separated; "I128" an integer popped from 128 units, "T260" a text of 260 units.
//   run:  how a caller without a user may call it (see Run).
#pragma once

namespace robust {

enum class Run {
    Direct,  // returns by itself
    Modal,   // shows a wizard; returns when its window is closed
};

struct ExportRow {
    const char* name;
    const char* pops;
    int pushes;
    Run run;
};

constexpr const char* SET_RTL = "?SetRTL@@YAXPAUHWND__@@HPA_WPAPAUstack_t@@PAUextra_parameters@@@Z";

// clang-format off
constexpr ExportRow EXPORTS[] = {
    {"Init",                     "",            0, Run::Direct},
    {"OnSetup",                  "I128",        0, Run::Direct},
    {"OnSetupPost",              "I128",        0, Run::Direct},
    {"OnUninstall",              "I128",        0, Run::Direct},
    {"OnRepair",                 "I128",        0, Run::Direct},
    {"OnInstallRecSoft",         "I128",        0, Run::Direct},
    {SET_RTL,                    "I128",        0, Run::Direct},
    {"GetSrcSoftID",             "",            1, Run::Direct},
    {"GetCallbackMsg",           "",            1, Run::Direct},
    {"GetCallbackWnd",           "",            1, Run::Direct},
    {"OutPutMyString",           "T260 T260",   0, Run::Direct},
    {"ShowInstall",              "T260",        0, Run::Modal},
    {"GetInstDir",               "",            1, Run::Direct},
    {"IsContainSilent",          "",            1, Run::Direct},
    {"SetProgress",              "I128",        0, Run::Direct},
    {"InstallFinish",            "",            0, Run::Direct},
    {"GetCheckValue",            "I128",        1, Run::Direct},
    {"SetRecSoftUrl",            "T260",        0, Run::Direct},
    {"GetCurrRecSoft",           "",            1, Run::Direct},
    {"GoToNextRecSoft",          "",            1, Run::Direct},
    {"GetRecSoftUrl",            "",            1, Run::Direct},
    {"GetRecSoftFileName",       "",            1, Run::Direct},
    {"GetRecSoftMd5",            "",            1, Run::Direct},
    {"GetNeedCalculateMd5",      "",            1, Run::Direct},
    {"CreateStartMenuLink",      "",            0, Run::Direct},
    {"CreateStartMenuLinkEx",    "T1024",       0, Run::Direct},
    {"CreateDesktopLinkEx",      "T1024",       0, Run::Direct},
    {"DeleteStartMenuLink",      "",            0, Run::Direct},
    {"GetUserTempPath",          "",            1, Run::Direct},
    {"GetProgramDataDir",        "",            1, Run::Direct},
    {"GetSytemDir",              "",            1, Run::Direct},
    {"GetSytemX86Dir",           "",            1, Run::Direct},
    {"GetParentFolder",          "T260",        1, Run::Direct},
    {"CopyFileTo",               "T1024 T1204", 0, Run::Direct},
    {"RenameFile",               "T1024",       0, Run::Direct},
    {"CloseAllExistPic",         "",            0, Run::Direct},
    {"IsAdminEx",                "",            0, Run::Direct},  // ends the process for a non-administrator
    {"SaveVipNum",               "",            0, Run::Direct},
    {"GetMacId",                 "",            1, Run::Direct},
    {"GetInstallTime",           "",            1, Run::Direct},
    {"InstallEndUpload",         "T260",        0, Run::Direct},
    {"UpdateEndUpload",          "T260",        0, Run::Direct},
    {"UninstallEndUpload",       "T260",        0, Run::Direct},
    {"ShowUnInstall",            "",            0, Run::Modal},
    {"SetUninstProgress",        "I128",        0, Run::Direct},
    {"UninstallFinish",          "",            0, Run::Direct},
    {"GetUnInstallReasonNo",     "",            1, Run::Direct},
    {"GetUnInstallReasonOthers", "",            1, Run::Direct},
};
// clang-format on

// The exports for C callers, which take no frame: PushInt, PopInt, PushString, PopString.
constexpr const char* C_STACK_EXPORTS[] = {"PushInt", "PopInt", "PushString", "PopString"};

}  // namespace robust
