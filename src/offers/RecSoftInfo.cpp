/*
 * Holds the records behind a shared pointer; before the first Replace it is null and reads as
 * empty.
 */
#include "offers/RecSoftInfo.h"

namespace zandor {

bool RecSoftConfig::GetSoftInfo(int index, RecSoftInfo& info) const {
    if (!m_records || index < 0 || static_cast<size_t>(index) >= m_records->size()) return false;
    info = (*m_records)[static_cast<size_t>(index)];
    return true;
}

void RecSoftConfig::Replace(std::vector<RecSoftInfo> records) {
    // A new vector each time, so earlier copies keep their records.
    m_records = std::make_shared<std::vector<RecSoftInfo>>(std::move(records));
}

size_t RecSoftConfig::Count() const {
    return m_records ? m_records->size() : 0;
}

}  // namespace zandor
