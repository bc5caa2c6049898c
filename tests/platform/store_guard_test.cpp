// The game while its store takes no writes: play waits behind the message, in the
// run's language, and goes on by itself; a damaged file ends the run.
#include "platform/store_guard.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs_sqlite.h"
#include "support/scene_fixture.h"

namespace fh {
namespace {

// Runs the game with SQLite writes made to fail on demand through a static switch on SqlitePrefs.
// A test sets an SQLite result code, plays on, and looks for the message in the scene.
class StoreGuardTest : public testing::SceneFixture {
protected:
    void TearDown() override {
        // The switch is static and outlives the test, so a code left set would fail the writes of
        // whatever runs next. Clearing it here also covers the damaged-file test, which never
        // clears it itself.
        SqlitePrefs::failWritesForTesting(0);
        SceneFixture::TearDown();
    }
    bool messageShown() {
        GameObject* o = scene().find("/StoreFault");
        // The object may be missing or merely inactive; both count as no message.
        return o && o->activeInHierarchy();
    }
};

// One fault in one language: `code` is the SQLite result the writes fail with, and `message` is
// the exact text the card must then show.
struct WordsCase {
    const char* name;
    const char* language;
    int code;
    const char* message;
};

class StoreGuardWordsTest : public StoreGuardTest, public ::testing::WithParamInterface<WordsCase> {};

// Follows one stored count through a fault. Press one stores 1, press two reaches 2 as the writes
// fail, a press behind the message adds nothing, and a press after recovery makes 3.
TEST_P(StoreGuardWordsTest, PlayWaitsBehindTheMessageAndGoesOnOnceTheWritesAreIn) {
    const WordsCase& c = GetParam();
    // Set before startGame, so that the game starts in the case's language.
    options.language = c.language;
    startGame();
    run("wait 3");
    closeDailyPanel();
    run("press PlantsGrowCtrl.MainPot\nexpect pref GrowCurrent_Fernhollow 1");
    EXPECT_FALSE(messageShown());

    SqlitePrefs::failWritesForTesting(c.code);
    ::testing::internal::CaptureStderr();
    run("press PlantsGrowCtrl.MainPot");
    EXPECT_TRUE(messageShown());
    EXPECT_EQ(text("/StoreFault/Card/Message"), c.message);
    // Game time stands while play waits; the tap behind the message is not play.
    const double before = app->engine().time();
    // Still 2: the press that met the fault counted although its write failed, and this one did
    // not. The script's wait ends even though the engine's time stands.
    run("wait 10\npress PlantsGrowCtrl.MainPot\nexpect pref GrowCurrent_Fernhollow 2");
    EXPECT_EQ(app->engine().time(), before);
    EXPECT_TRUE(messageShown());

    SqlitePrefs::failWritesForTesting(0);
    // Nothing is pressed to dismiss the message; waiting alone must clear it once writes succeed.
    run("wait 1.2");
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(messageShown());
    EXPECT_GT(app->engine().time(), before);
    // Asked again after the restart, the 3 shows that the value held during the fault and the
    // later one both lasted.
    run("press PlantsGrowCtrl.MainPot\nexpect pref GrowCurrent_Fernhollow 3\nrestart\nexpect pref GrowCurrent_Fernhollow 3");
}

// The last argument turns each case's `name` into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoreGuardWordsTest,
    ::testing::Values(
        WordsCase{"ReadOnlyEn", "en", SQLITE_READONLY, "The save file or its folder is read-only. Make them writable again."},
        WordsCase{"ReadOnlyKo", "ko", SQLITE_READONLY, "저장 파일이나 그 폴더가 읽기 전용이에요. 다시 쓸 수 있게 바꿔 주세요."},
        WordsCase{"DiskFullEn", "en", SQLITE_FULL, "The disk is full. Free some space on it."},
        WordsCase{"DiskFullKo", "ko", SQLITE_FULL, "저장 공간이 가득 찼어요. 공간을 조금 비워 주세요."},
        WordsCase{"LockedKo", "ko", SQLITE_BUSY, "다른 프로그램이 저장 파일을 쓰고 있어요. 그 프로그램을 닫아 주세요."}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StoreGuardTest, ADamagedFileEndsTheRunAsAtOpening) {
    startGame();
    run("wait 3");
    closeDailyPanel();
    SqlitePrefs::failWritesForTesting(SQLITE_CORRUPT);
    ::testing::internal::CaptureStderr();
    // Caught by hand instead of with EXPECT_THROW, because both the fault and the wording of the
    // exception are checked.
    try {
        run("press PlantsGrowCtrl.MainPot");
        ADD_FAILURE() << "played on over a damaged file";
    } catch (const PrefsError& e) {
        EXPECT_EQ(e.fault(), StoreFault::Damaged);
        EXPECT_NE(std::string(e.what()).find("move the file away"), std::string::npos) << e.what();
    }
    ::testing::internal::GetCapturedStderr();
}

TEST(StoreFaultWords, EveryFaultSpeaksBothLanguagesAndOnlyDamageSaysMoveTheFileAway) {
    const auto& languages = fernHollow().languages;
    // The lines below index the list directly, English first and Korean second, so another count
    // must stop the test here.
    ASSERT_EQ(languages.size(), 2u);
    const EngineTexts& english = languages[0].texts;
    const EngineTexts& korean = languages[1].texts;
    for (StoreFault f : {StoreFault::ReadOnly, StoreFault::DiskFull, StoreFault::Locked, StoreFault::Damaged,
                         StoreFault::Foreign, StoreFault::Refused}) {
        for (bool inPlay : {true, false}) {
            const StoreFaultWords en = storeFaultWords(f, english, inPlay), ko = storeFaultWords(f, korean, inPlay);
            EXPECT_FALSE(en.title.empty() || en.body.empty() || ko.title.empty() || ko.body.empty());
            EXPECT_NE(en.body, ko.body);
            // A footer is optional, but both languages must agree on whether a fault has one.
            EXPECT_EQ(en.footer.empty(), ko.footer.empty());
            // Compares two truths, so it fails both when Damaged lacks the advice and when another
            // fault gives it.
            EXPECT_EQ(en.body.find("move the file away") != std::string::npos, f == StoreFault::Damaged) << en.body;
        }
    }
    EXPECT_NE(english.secondCopy, korean.secondCopy);
}

// The engine's texts come from the game: each of its languages gives every one of them.
TEST(EngineTexts, EachLanguageOfTheGameGivesEveryText) {
    for (const Language& l : fernHollow().languages) {
        SCOPED_TRACE(l.code);
        const EngineTexts& t = l.texts;
        // The list is kept by hand: a text newly added to EngineTexts is checked only once its
        // address is added here.
        const std::string* all[] = {&t.cannotSave, &t.cannotOpen, &t.readOnly, &t.diskFull, &t.locked,
                                    &t.damaged,    &t.foreign,    &t.strayWal, &t.readOnlyDisk, &t.replaced, &t.refused,  &t.waitInPlay, &t.startAgain,
                                    &t.secondCopy, &t.restoredTitle, &t.restoredBody, &t.restoredFooter, &t.adTitle,    &t.adEarned, &t.adRewardIn, &t.adClose,
                                    &t.adSkip};
        for (const std::string* text : all) EXPECT_FALSE(text->empty());
        EXPECT_NE(t.adRewardIn.find("{}"), std::string::npos) << "the seconds left go into " << t.adRewardIn;
        EXPECT_FALSE(l.name.empty());
    }
}

// Each case sets the locale variables, then asks for a language. "kok_IN" gives "en" because
// sharing the first letters of "ko" is not enough, while "ko_KR.UTF-8" and plain "ko" both match.
// An asked "fr", which is not in the list, falls through to the first language.
TEST(EngineTexts, TheRunSpeaksTheLanguageAskedElseTheLocalesElseTheFirst) {
    const std::vector<Language> languages = {{"en", "English", {}}, {"ko", "Korean", {}}};
    struct Case {
        const char* asked;
        const char* locale;  // LC_ALL; nullptr: unset
        const char* speaks;
    } cases[] = {
        {"ko", "en_GB.UTF-8", "ko"}, {"en", "ko_KR.UTF-8", "en"}, {"", "ko_KR.UTF-8", "ko"}, {"", "ko", "ko"},
        {"", "kok_IN", "en"},        {"", "C", "en"},             {"", "fr_FR", "en"},       {"fr", nullptr, "en"},
    };
    // The locale of the run is put back after.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    // Values are copied into strings, since setenv may invalidate what getenv returned. The
    // optional keeps an unset variable apart from an empty one.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        saved.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + " / " + (c.locale ? c.locale : "(none)"));
        // LC_ALL alone carries the case's locale; the other two are neutralised so that the
        // machine's own settings cannot decide the result.
        if (c.locale) ::setenv("LC_ALL", c.locale, 1);
        else ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "C", 1);
        const Language* l = runLanguage(languages, c.asked);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->code, c.speaks);
    }
    for (const auto& [var, value] : saved) {
        if (value) ::setenv(var, value->c_str(), 1);
        else ::unsetenv(var);
    }
    // With no languages there is no first one to fall back on, so the result is null.
    EXPECT_EQ(runLanguage({}, "en"), nullptr);
}

}  // namespace
}  // namespace fh

namespace fh {
namespace {

// Each cause of a store fault has words of its own, in both languages.
TEST(StoreFaultWordsTable, EveryCauseSaysItsOwnThingInBothLanguages) {
    const StoreFault causes[] = {StoreFault::ReadOnly, StoreFault::DiskFull, StoreFault::Locked,
                                 StoreFault::Damaged,  StoreFault::Foreign,  StoreFault::Refused,
                                 StoreFault::StrayWal, StoreFault::ReadOnlyDisk, StoreFault::Replaced};
    for (const Language& l : fernHollow().languages) {
        // Fresh for each language, so bodies are compared only within one language.
        std::set<std::string> bodies;
        for (StoreFault cause : causes) {
            const std::string body = storeFaultWords(cause, l.texts, true).body;
            EXPECT_FALSE(body.empty()) << int(cause);
            // insert reports false in `second` when the body is already there, which is how two
            // causes sharing words are caught.
            EXPECT_TRUE(bodies.insert(body).second) << int(cause) << " says what another cause says: " << body;
        }
    }
    EXPECT_NE(storeFaultWords(StoreFault::ReadOnlyDisk, fernHollow().languages[0].texts, true).body.find("mounted read-only"), std::string::npos);
}

}  // namespace
}  // namespace fh
