/*
 * Checks how the game picks its language, first from a table of inputs and then from the real
 * environment. languageCodeFor is given both the requested language and the locale name, so its
 * cases touch no global state. systemLocaleName reads variables that belong to the whole process,
 * so that test first creates a LocaleEnv, whose destructor restores them when the test ends.
 */
#include "shell/language_ctrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace fh::testing {
namespace {

TEST(LanguageChoice, CommandLineThenSystemLocale) {
    struct Case {
        const char* requested;
        const char* locale;
        int code;
    };
    // A requested language beats the locale. With none requested, "ko", "ko_KR.UTF-8" and "kor"
    // give 23 but "KO_KR" gives 200, so case matters.
    const Case cases[] = {
        {"ko", "en_US.UTF-8", 23}, {"en", "ko_KR.UTF-8", 200}, {"", "ko_KR.UTF-8", 23}, {"", "ko", 23},
        {"", "en_GB.UTF-8", 200},  {"", "C", 200},             {"", "", 200},           {"", "kor", 23},
        {"", "KO_KR", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.requested) + " / " + c.locale);
        EXPECT_EQ(languageCodeFor(c.requested, c.locale), c.code);
    }
}

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnv {
public:
    LocaleEnv() {
        for (int i = 0; i < 3; ++i) {
            // Copied into a string because later setenv calls may invalidate the pointer. Unset is
            // kept apart from empty, so the destructor can unset it again.
            const char* v = std::getenv(kNames[i]);
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    ~LocaleEnv() {
        for (int i = 0; i < 3; ++i) set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::optional<std::string> saved_[3];
};

TEST(LanguageChoice, FirstSetLocaleVariableWins) {
    LocaleEnv env;
    LocaleEnv::set("LC_ALL", nullptr);
    LocaleEnv::set("LC_MESSAGES", nullptr);
    LocaleEnv::set("LANG", "ko_KR.UTF-8");
    EXPECT_EQ(systemLocaleName(), "ko_KR.UTF-8");
    LocaleEnv::set("LC_MESSAGES", "en_US.UTF-8");
    EXPECT_EQ(systemLocaleName(), "en_US.UTF-8");
    LocaleEnv::set("LC_ALL", "ko_KR.UTF-8");
    EXPECT_EQ(systemLocaleName(), "ko_KR.UTF-8");
    LocaleEnv::set("LC_ALL", "");  // empty counts as not set
    EXPECT_EQ(systemLocaleName(), "en_US.UTF-8");
}

}  // namespace
}  // namespace fh::testing
