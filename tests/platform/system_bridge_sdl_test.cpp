#include "platform/system_bridge_sdl.h"

#include <gtest/gtest.h>

namespace fh {
namespace {

TEST(SystemBridgeSdl, OnlyPlainWebLinksAreHandedOn) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.fernhollow.idlegarden", true},
        {"http://example.org/", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"--version", false},
        {"", false},
        {"HTTPS://EXAMPLE.ORG", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWebLink(c.url), c.web) << c.url;
}

}  // namespace
}  // namespace fh
