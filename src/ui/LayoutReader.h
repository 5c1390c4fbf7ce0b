// Reads a layout file into a Layout, checking every value against the vocabulary.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/LayoutTree.h"

namespace zandor::ui {

// Bounds that keep a hostile layout from exhausting the stack or memory.
constexpr size_t kMaxLayoutBytes = 1 << 20;
constexpr int kMaxLayoutDepth = 32;
constexpr int kMaxLayoutElements = 4096;

struct LayoutError {
    int line = 0;
    std::string element;    // empty when the file itself is at fault
    std::string attribute;  // empty when no attribute is at fault
    std::string message;
    // "line 7: Button btnOk: attribute pos: ..." in UTF-8.
    std::string Describe() const;
};

struct LayoutResult {
    std::optional<Layout> layout;
    LayoutError error;
    // Attributes that the vocabulary does not know, ignored but worth a trace.
    std::vector<std::string> ignored;
};

LayoutResult ReadLayout(std::string_view xml);

}  // namespace zandor::ui
