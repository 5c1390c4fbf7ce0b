// Lets a window make its own control for a layout element.
#pragma once

#include <string_view>

namespace zandor::ui {

class CControl;

class IDialogBuilderCallback {
public:
    // The toolkit owns what this returns; null leaves the element to the toolkit.
    virtual CControl* CreateControl(std::u16string_view element) = 0;

protected:
    ~IDialogBuilderCallback() = default;
};

}  // namespace zandor::ui
