// The saved garden layout: any text and count read without a fault; every entry read
// is written back to the same text, and no more entries come back than the count.
#include <cstring>

#include "fuzz_target.h"
#include "garden/garden_layout.h"

FH_FUZZ_TARGET(layout) {
    // The first four bytes are the stored count, the rest the layout text.
    int count = 0;
    if (size >= sizeof count) {
        std::memcpy(&count, data, sizeof count);
        data += sizeof count;
        size -= sizeof count;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto entries = fh::garden::readLayout(text, count);
    FH_FUZZ_CHECK(count > 0 || entries.empty());
    FH_FUZZ_CHECK(entries.size() <= std::size_t(std::max(count, 0)));
    for (const auto& e : entries) {
        const std::string again = fh::garden::layoutEntryText(float(e.x), float(e.y), e.number, e.kind);
        // Whole units up to 2^24 survive the float the game keeps them in.
        if (std::abs(e.x) <= (1 << 24) && std::abs(e.y) <= (1 << 24))
            FH_FUZZ_CHECK(fh::garden::parseLayoutEntry(again) == e);
    }
    return 0;
}
