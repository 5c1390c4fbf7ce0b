/*
 * Keeps one process-wide reader, null until set, in an atomic so that different threads can store
 * and load it.
 */
#include "install/UninstallOption.h"

#include <atomic>

namespace zandor {
namespace {

std::atomic<UninstallOptionReader> g_reader{nullptr};

}  // namespace

void SetUninstallOptionReader(UninstallOptionReader reader) {
    g_reader.store(reader);
}

UninstallOptionReader GetUninstallOptionReader() {
    return g_reader.load();
}

}  // namespace zandor
