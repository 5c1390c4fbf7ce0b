#include "frame/Stack.h"

#include <algorithm>
#include <cstring>

#include "frame/NumberRule.h"
#include "frame/PluginState.h"
#include "frame/RunExport.h"
#include "frame/Text.h"
#include "frame/Wide.h"

namespace zandor {

bool PopStringN(wchar_t* out, int capacity) {
    auto& state = State();
    stack_t** top = state.stackTop.load();
    if (!top || !*top || !out || capacity <= 0) return false;
    stack_t* entry = *top;
    const size_t limit = static_cast<size_t>(capacity) - 1;
    // The entry's own size bounds the read even if the host left it unterminated.
    const size_t held = static_cast<size_t>(std::max(state.stringSize.load(), 1));
    const size_t length = std::min(wcsnlen(entry->text, held - 1), limit);
    std::memcpy(out, entry->text, length * sizeof(wchar_t));
    out[length] = L'\0';
    *top = entry->next;
    GlobalFree(entry);
    return true;
}

int PopInteger() {
    std::u16string text = PopText<128>();
    return ParseInt(text);
}

void PushText(std::u16string_view text) {
    auto& state = State();
    stack_t** top = state.stackTop.load();
    const int size = state.stringSize.load();
    if (!top || size <= 0) return;
    auto* entry = static_cast<stack_t*>(
        GlobalAlloc(GPTR, sizeof(stack_t) + static_cast<size_t>(size) * sizeof(wchar_t)));
    if (!entry) return;  // no heap: the text is dropped, the stack stays as it was
    const std::u16string_view kept = CutToField(text, static_cast<size_t>(size));
    std::memcpy(entry->text, kept.data(), kept.size() * sizeof(wchar_t));
    entry->text[kept.size()] = L'\0';
    entry->next = *top;
    *top = entry;
}

void PushInteger(int value) {
    PushText(ToDecimal(value));
}

}  // namespace zandor

// The stack operations for C callers, without the host's calling frame.
extern "C" {

void __cdecl PushInt(int value) {
    zandor::RunExport([&] { zandor::PushInteger(value); });
}

int __cdecl PopInt() {
    int value = 0;
    zandor::RunExport([&] { value = zandor::PopInteger(); });
    return value;
}

void __cdecl PushString(const wchar_t* text) {
    zandor::RunExport([&] { zandor::PushText(zandor::FromWide(text)); });
}

// `out` must hold string size units, as the host's own pop requires.
int __cdecl PopString(wchar_t* out) {
    int result = 1;
    zandor::RunExport([&] {
        if (zandor::PopStringN(out, zandor::State().stringSize.load())) result = 0;
    });
    return result;
}

}  // extern "C"
