// Whether every image a layout names is an entry of its skin package.
#pragma once

#include <optional>

#include "ui/LayoutReader.h"
#include "ui/ZipArchive.h"

namespace zandor::ui {

// The first image value that names no entry of `zip`, as an error at its element.
std::optional<LayoutError> FindMissingImage(const ControlNode& root, const ZipArchive& zip);

}  // namespace zandor::ui
