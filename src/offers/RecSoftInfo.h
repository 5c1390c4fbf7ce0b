// One recommended program and the process-wide list of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zandor {

// Offer positions ever consulted: indices 0 and 1, options "ckRecSoft1" and "ckRecSoft2".
constexpr int REC_SOFT_NUMS = 2;

struct RecSoftInfo {
    bool needCalculateMd5 = false;
    std::u16string fileName;
    std::u16string url;
    std::u16string expectedMd5;
    std::u16string displayName;
};

// Read by the install window's thread and the worker while the host's thread may replace it:
// a reader keeps the list it took, whole.
class RecSoftConfig {
public:
    // Copies record `index` into `info`; false, `info` untouched, when there is none.
    bool GetSoftInfo(int index, RecSoftInfo& info) const;
    void Replace(std::vector<RecSoftInfo> records);
    size_t Count() const;
    // The list as it is now, unchanged by later Replace calls: what an open wizard labelled.
    RecSoftConfig Snapshot() const;

private:
    std::shared_ptr<const std::vector<RecSoftInfo>> Records() const;
    std::shared_ptr<const std::vector<RecSoftInfo>> m_records;
};

// The process's list, empty until an offer file is loaded; lives until the process ends.
RecSoftConfig& recConfig();

}  // namespace zandor
