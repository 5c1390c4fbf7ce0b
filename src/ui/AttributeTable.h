// Maps layout attributes to setters: one small table per control class.
#pragma once

#include <string_view>
#include <type_traits>
#include <variant>

#include "ui/LayoutTree.h"

namespace zandor::ui {

class CControl;

struct AttributeSetter {
    std::string_view name;
    bool (*apply)(CControl& control, const Value& value);
};

namespace detail {

template <class T>
struct SetterTraits;
template <class C, class R, class A>
struct SetterTraits<R (C::*)(A)> {
    using Class = C;
    using Arg = std::decay_t<A>;
    using Result = R;
};

// Lengths and plain integers both reach setters that take an int.
template <class A>
const A* ValueAs(const Value& value, A& scratch) {
    if constexpr (std::is_same_v<A, int>) {
        if (const auto* l = std::get_if<Length>(&value)) return &(scratch = l->px);
        if (const auto* i = std::get_if<int32_t>(&value)) return &(scratch = *i);
        return nullptr;
    } else {
        (void)scratch;
        return std::get_if<A>(&value);
    }
}

}  // namespace detail

// Tables are searched from the control's own class, so the cast cannot miss; false refuses.
template <auto Setter>
bool ApplyWith(CControl& control, const Value& value) {
    using Traits = detail::SetterTraits<decltype(Setter)>;
    typename Traits::Arg scratch{};
    const auto* arg = detail::ValueAs<typename Traits::Arg>(value, scratch);
    if (!arg) return false;
    auto& target = static_cast<typename Traits::Class&>(control);
    if constexpr (std::is_same_v<typename Traits::Result, bool>) {
        return (target.*Setter)(*arg);
    } else {
        (target.*Setter)(*arg);
        return true;
    }
}

template <size_t N>
const AttributeSetter* FindSetter(const AttributeSetter (&table)[N], std::string_view name) {
    for (const auto& entry : table) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace zandor::ui
