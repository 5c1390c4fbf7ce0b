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

// A list that never changes once made: copies share it, and Replace gives this object alone a
// new one. Threads may read one object together, never while one replaces its list: the
// process's list (offers/OfferList.h) hands out copies under a lock.
class RecSoftConfig {
public:
    // Copies record `index` into `info`; false, `info` untouched, when there is none.
    bool GetSoftInfo(int index, RecSoftInfo& info) const;
    void Replace(std::vector<RecSoftInfo> records);
    size_t Count() const;

private:
    std::shared_ptr<const std::vector<RecSoftInfo>> m_records;
};

}  // namespace zandor
