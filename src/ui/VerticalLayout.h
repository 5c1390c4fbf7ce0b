// A container that stacks its children in flow from the top; hidden ones take no room.
#pragma once

#include "ui/Container.h"

namespace zandor::ui {

class CVerticalLayout : public CContainer {
protected:
    Flow ChildFlow() const override { return Flow::Vertical; }
};

}  // namespace zandor::ui
