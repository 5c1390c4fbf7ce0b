// Sets or removes one registry value of the shared Wine prefix for a test and puts back what
// was there, key included, when the scope ends.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace statstest {

class RegistryValueScope {
public:
    RegistryValueScope(const wchar_t* path, const wchar_t* name, REGSAM view);
    ~RegistryValueScope();
    RegistryValueScope(const RegistryValueScope&) = delete;
    RegistryValueScope& operator=(const RegistryValueScope&) = delete;

    void Set(DWORD type, const void* data, DWORD size);
    void SetText(const std::wstring& text);  // REG_SZ with its terminator
    void SetNumber(DWORD value);             // REG_DWORD
    void Remove();                           // the value only
    void RemoveKey();                        // the whole key, as on a machine without the product

private:
    HKEY Open(bool create);

    std::wstring m_path;
    std::wstring m_name;
    REGSAM m_view;
    bool m_keyMissing = false;
    bool m_known = false;  // what was there could be read, so it can be put back
    struct Saved {
        DWORD type;
        std::vector<BYTE> data;
    };
    std::optional<Saved> m_saved;
};

}  // namespace statstest
