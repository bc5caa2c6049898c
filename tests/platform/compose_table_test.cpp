/*
 * Checks that NoComposeTable points XCOMPOSEFILE at /dev/null only when the variable was unset,
 * and that restore() or the end of its scope unsets it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/compose_table.h"

namespace fh {
namespace {

// Unset gives nullopt, while set but empty gives an empty string; the value is copied because a
// later setenv may invalidate getenv's pointer.
std::optional<std::string> composeFile() {
    const char* v = std::getenv("XCOMPOSEFILE");
    return v ? std::optional<std::string>(v) : std::nullopt;
}

// Puts the variable back as the test run had it.
struct KeepsEnvironment {
    // Read on construction, so the guard has to be declared before a test changes the variable.
    std::optional<std::string> before = composeFile();
    ~KeepsEnvironment() {
        if (before) ::setenv("XCOMPOSEFILE", before->c_str(), 1);
        else ::unsetenv("XCOMPOSEFILE");
    }
};

TEST(NoComposeTable, SkippedWhileTheWindowOpensAndBackForWhatTheGameStarts) {
    KeepsEnvironment keep;
    ::unsetenv("XCOMPOSEFILE");
    {
        NoComposeTable skip;
        EXPECT_EQ(composeFile(), "/dev/null");
        skip.restore();
        EXPECT_EQ(composeFile(), std::nullopt);
        // A second restore changes nothing.
        skip.restore();
        EXPECT_EQ(composeFile(), std::nullopt);
    }
    {
        NoComposeTable failedWindow;  // left before its window opened
    }
    EXPECT_EQ(composeFile(), std::nullopt);
}

TEST(NoComposeTable, APlayersOwnTableStays) {
    KeepsEnvironment keep;
    ::setenv("XCOMPOSEFILE", "/home/player/.XCompose", 1);
    {
        NoComposeTable skip;
        EXPECT_EQ(composeFile(), "/home/player/.XCompose");
        skip.restore();
    }
    EXPECT_EQ(composeFile(), "/home/player/.XCompose");
}

}  // namespace
}  // namespace fh
