// A screen reader's reading of a window: each child of its client object, in order, as the
// reader would speak it. Shared by the tests and the probe they run in another process.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace installtest {

struct AccessibleNode {
    long id = 0;  // the child id, or 0 for a child that is an object of its own
    std::wstring name;
    long role = 0;
    long state = 0;
    RECT place{};  // screen pixels
    std::wstring value;
};

inline std::wstring TakeBstr(BSTR text) {
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

inline VARIANT ChildId(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

inline AccessibleNode ReadNode(IAccessible* object, long id) {
    AccessibleNode node;
    const VARIANT child = ChildId(id);
    BSTR text = nullptr;
    if (object->get_accName(child, &text) == S_OK) node.name = TakeBstr(text);
    text = nullptr;
    if (object->get_accValue(child, &text) == S_OK) node.value = TakeBstr(text);
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(object->get_accRole(child, &v)) && v.vt == VT_I4) node.role = v.lVal;
    VariantClear(&v);
    if (SUCCEEDED(object->get_accState(child, &v)) && v.vt == VT_I4) node.state = v.lVal;
    VariantClear(&v);
    long x = 0, y = 0, cx = 0, cy = 0;
    if (SUCCEEDED(object->accLocation(&x, &y, &cx, &cy, child)))
        node.place = {x, y, x + cx, y + cy};
    return node;
}

// Empty when the object cannot be read; a failed child reads as a node without a role.
inline std::vector<AccessibleNode> ReadChildren(IAccessible* object) {
    std::vector<AccessibleNode> nodes;
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) return nodes;
    std::vector<VARIANT> children(static_cast<size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return nodes;
    for (long i = 0; i < got; ++i) {
        VARIANT& c = children[static_cast<size_t>(i)];
        if (c.vt == VT_I4) {
            nodes.push_back(ReadNode(object, c.lVal));
            nodes.back().id = c.lVal;
        } else if (c.vt == VT_DISPATCH && c.pdispVal) {
            IAccessible* own = nullptr;
            if (SUCCEEDED(
                    c.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&own)))) {
                nodes.push_back(ReadNode(own, CHILDID_SELF));
                own->Release();
            } else {
                nodes.emplace_back();
            }
        } else {
            nodes.emplace_back();
        }
        VariantClear(&c);
    }
    return nodes;
}

// One line per node: id, name, role, state, place and value, tab-separated.
inline std::wstring DescribeNode(const AccessibleNode& n) {
    return std::to_wstring(n.id) + L"\t" + n.name + L"\t" + std::to_wstring(n.role) + L"\t" +
           std::to_wstring(n.state) + L"\t" + std::to_wstring(n.place.left) + L"," +
           std::to_wstring(n.place.top) + L"," + std::to_wstring(n.place.right) + L"," +
           std::to_wstring(n.place.bottom) + L"\t" + n.value;
}

}  // namespace installtest
