#include "offers/RecSoftInfo.h"

namespace zandor {

std::shared_ptr<const std::vector<RecSoftInfo>> RecSoftConfig::Records() const {
    return std::atomic_load(&m_records);
}

bool RecSoftConfig::GetSoftInfo(int index, RecSoftInfo& info) const {
    const auto records = Records();
    if (!records || index < 0 || static_cast<size_t>(index) >= records->size()) return false;
    info = (*records)[static_cast<size_t>(index)];
    return true;
}

void RecSoftConfig::Replace(std::vector<RecSoftInfo> records) {
    std::atomic_store(&m_records,
                      std::shared_ptr<const std::vector<RecSoftInfo>>(
                          std::make_shared<std::vector<RecSoftInfo>>(std::move(records))));
}

size_t RecSoftConfig::Count() const {
    const auto records = Records();
    return records ? records->size() : 0;
}

RecSoftConfig RecSoftConfig::Snapshot() const {
    RecSoftConfig copy;
    copy.m_records = Records();
    return copy;
}

RecSoftConfig& recConfig() {
    // Never destroyed: a worker may still read it while the process ends.
    static RecSoftConfig* config = new RecSoftConfig;
    return *config;
}

}  // namespace zandor
