// A control that holds others; children in flow fill its inner rectangle.
#pragma once

#include <memory>
#include <vector>

#include "ui/Control.h"

namespace zandor::ui {

class CContainer : public CControl {
public:
    void Add(std::unique_ptr<CControl> child);
    size_t Count() const { return m_children.size(); }
    CControl* ChildAt(size_t index) const { return m_children[index].get(); }

    void SetInset(Rect inset);
    const Rect& GetInset() const { return m_inset; }
    // Places the children again from their current sizes and visibility.
    void Relayout();

    bool ApplyAttribute(std::string_view name, const Value& value) override;
    void Attach(CControlHost* host, CContainer* parent) override;
    void Detach() override;
    void Arrange(const Rect& rect) override;
    void Rescale(int fromDpi, int toDpi) override;
    CControl* HitTest(Point p) override;
    CControl* FindByName(std::u16string_view name) override;

protected:
    virtual Flow ChildFlow() const { return Flow::Overlay; }
    void DoPaint(HDC dc, const Rect& dirty) override;

private:
    std::vector<std::unique_ptr<CControl>> m_children;
    Rect m_inset;
};

}  // namespace zandor::ui
