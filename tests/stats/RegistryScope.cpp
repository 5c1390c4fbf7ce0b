/*
 * Lends a test one value under HKEY_LOCAL_MACHINE. The constructor records whether the key and the
 * value exist and what the value holds; the setters and removers then change it, and the
 * destructor picks the way back from that record. Each access uses the same registry view, so
 * saving, changing and restoring meet the same key.
 */
#include "RegistryScope.h"

#include <gtest/gtest.h>

namespace statstest {

RegistryValueScope::RegistryValueScope(const wchar_t* path, const wchar_t* name, REGSAM view)
    : m_path(path), m_name(name), m_view(view) {
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE | view, &key);
    // Only a key known to be absent is removed again; any other failure leaves it alone.
    m_keyMissing = opened == ERROR_FILE_NOT_FOUND;
    m_known = opened == ERROR_SUCCESS || m_keyMissing;
    if (opened != ERROR_SUCCESS) return;
    DWORD type = 0, size = 0;
    // Without a buffer the first query reports type and size; the second fills a buffer of that
    // size.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        Saved saved{type, std::vector<BYTE>(size)};
        RegQueryValueExW(key, name, nullptr, &type, saved.data.data(), &size);
        m_saved = std::move(saved);
    }
    RegCloseKey(key);
}

RegistryValueScope::~RegistryValueScope() {
    // If the key could not be examined, restoring would be a guess, so nothing is touched.
    if (!m_known) return;
    if (m_keyMissing) {
        RemoveKey();
    } else if (m_saved) {
        Set(m_saved->type, m_saved->data.data(), static_cast<DWORD>(m_saved->data.size()));
    } else {
        Remove();
    }
}

HKEY RegistryValueScope::Open(bool create) {
    HKEY key = nullptr;
    // RegCreateKeyExW also opens a key that exists, so Set works both on a present key and after
    // RemoveKey.
    const LONG result = create ? RegCreateKeyExW(HKEY_LOCAL_MACHINE, m_path.c_str(), 0, nullptr, 0,
                                                 KEY_SET_VALUE | m_view, nullptr, &key, nullptr)
                               : RegOpenKeyExW(HKEY_LOCAL_MACHINE, m_path.c_str(), 0, KEY_SET_VALUE | m_view, &key);
    return result == ERROR_SUCCESS ? key : nullptr;
}

void RegistryValueScope::Set(DWORD type, const void* data, DWORD size) {
    HKEY key = Open(true);
    ASSERT_NE(key, nullptr) << "cannot create the test's registry key";
    EXPECT_EQ(RegSetValueExW(key, m_name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

void RegistryValueScope::SetText(const std::wstring& text) {
    // The size is in bytes and counts the terminator: "x" is stored as 4 bytes.
    Set(REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void RegistryValueScope::SetNumber(DWORD value) {
    Set(REG_DWORD, &value, sizeof value);
}

void RegistryValueScope::Remove() {
    // Opened without creating, so that removing a value does not leave a new empty key behind.
    if (HKEY key = Open(false)) {
        RegDeleteValueW(key, m_name.c_str());
        RegCloseKey(key);
    }
}

void RegistryValueScope::RemoveKey() {
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, m_path.c_str(), m_view, 0);
}

}  // namespace statstest
