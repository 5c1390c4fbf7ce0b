// Shows the skinned message box in confirm and then notice mode, for the demo's screenshots.
// Built from the plug-in's own objects, so the skin resource is in this program.
#include <windows.h>

#include "ui/CommMessageBox.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using zandor::ui::CCommMessageBox;
    CCommMessageBox::Ask(nullptr, CCommMessageBox::kConfirm, u"Zandor正在运行，确认安装吗？");
    CCommMessageBox::Ask(nullptr, CCommMessageBox::kNotice, u"您输入的路径不合法。");
    return 0;
}
