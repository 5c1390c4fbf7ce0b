// The statistics exports: machine values for the script and the three event uploads.
#include "frame/PluginApi.h"
#include "frame/RunExport.h"
#include "frame/Stack.h"
#include "stats/MachineIdentity.h"
#include "stats/StatsProtocol.h"

using namespace zandor;

ZANDOR_EXPORT(GetMacId) {
    RunExport([] { PushText(DiskIdField()); });
}

ZANDOR_EXPORT(GetInstallTime) {
    RunExport([] { PushText(FormatLocalTimeStamp()); });
}

ZANDOR_EXPORT(InstallEndUpload) {
    RunExport([] { PostInstallInfo(StatType::Install); });
}

ZANDOR_EXPORT(UpdateEndUpload) {
    RunExport([] { PostInstallInfo(StatType::Update); });
}

ZANDOR_EXPORT(UninstallEndUpload) {
    RunExport([] { PostInstallInfo(StatType::Uninstall); });
}
