// ZipArchive on arbitrary bytes: an archive it opens must keep every promise of its header
// (bare unique names, sizes within the limit, data inside the archive), and each Read must equal
// what the format says the entry holds, as ZipChecks.h works it out a second time.
#include "FuzzSupport.h"
#include "ZipChecks.h"
#include "ui/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zandor;
    std::string error;
    const std::optional<ui::ZipArchive> zip = ui::ZipArchive::Open(data, size, &error);
    if (!zip) {
        // Whether refusing was right is checked by zip_roundtrip, on archives of known content;
        // here only that the refusal says why.
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    fuzz::CheckOpenedZip(data, size, *zip);
    return 0;
}
