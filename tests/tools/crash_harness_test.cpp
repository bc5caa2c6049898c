// The crash harness: a few tens of killed sessions of the real binary, and each of its
// checks shown to find what it looks for. The long run is `make crash-test`.
#include "tools/crash/crash_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/prefs_sqlite.h"
#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

// A clean sum would prove little if the sessions had all ended before their kill or had stored
// nothing. The last two checks therefore ask for at least 10 of 20 kills midway and for more than
// 20 acknowledged keys compared.
TEST(CrashHarness, KilledSessionsLeaveSoundStoresThatTheGameStartsOn) {
    TempDir dir;
    crash::Options o;
    o.game = FH_BINARY;
    o.workDir = dir.str();
    o.trials = 20;
    o.rounds = 2;
    o.keepBad = false;
    std::ostringstream progress;
    const crash::Summary sum = crash::runTrials(o, progress);
    EXPECT_TRUE(sum.clean()) << sum.figures() << "\n" << progress.str();
    EXPECT_EQ(sum.trials, 20);
    // the kills fell inside the sessions, after they had stored something
    EXPECT_GE(sum.killedMidway, 10) << sum.figures();
    EXPECT_GT(sum.checkedKeys, 20) << sum.figures();
}

// A store made by the game's own store code, as a session would leave it.
std::string makeStore(const TempDir& dir, const std::function<void(PrefsStore&)>& fill) {
    const std::string file = dir.str() + "/prefs.sqlite";
    // The store object lives only during this call, so the checks open the file after the game's
    // code has let go of it.
    SqlitePrefs store(file);
    fill(store);
    return file;
}

// Marks one flower as owned, with its counter and its place in the garden as separate switches, so
// that a case can leave out either one. Calls for 3 and then 7 build the layout
// "107.-16.3.F,107.-16.7.F" and a garden count of 2.
void ownFlower(PrefsStore& s, int number, bool counted, bool planted) {
    s.setInt("Flower_" + std::to_string(number) + "Fernhollow_isPurchased", 1);
    if (counted) s.setInt("FlowerCurrent_Fernhollow", s.getInt("FlowerCurrent_Fernhollow") + 1);
    // Skips the layout and the garden count together, so the garden still agrees with itself and
    // differs just from the book.
    if (!planted) return;
    std::string layout = s.getString("TileListFernhollow");
    layout += (layout.empty() ? "" : ",") + std::string("107.-16.") + std::to_string(number) + ".F";
    s.setString("TileListFernhollow", layout);
    s.setInt("ObjChildCountFernhollow", s.getInt("ObjChildCountFernhollow") + 1);
}

TEST(CrashHarness, BookAndGardenDisagreeingIsFound) {
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> fill;
        bool agree;
    };
    const Case cases[] = {
        {"nothing collected", [](PrefsStore&) {}, true},
        {"two plants, all in place", [](PrefsStore& s) { ownFlower(s, 3, true, true); ownFlower(s, 7, true, true); }, true},
        {"counted before the owned mark", [](PrefsStore& s) { s.setInt("FlowerCurrent_Fernhollow", 1); }, false},
        {"owned but not counted", [](PrefsStore& s) { ownFlower(s, 3, false, true); }, false},
        {"in the book, not in the garden", [](PrefsStore& s) { ownFlower(s, 3, true, false); }, false},
        {"a stale garden count", [](PrefsStore& s) {
             ownFlower(s, 3, true, true);
             ownFlower(s, 4, true, true);
             s.setInt("ObjChildCountFernhollow", 1);
         }, false},
        {"another plant in the garden", [](PrefsStore& s) {
             ownFlower(s, 3, true, true);
             s.setString("TileListFernhollow", "107.-16.4.F");
         }, false},
    };
    // In the last case one plant is owned and one is planted, so the amounts fit. Comparing the
    // numbers, 3 against 4, is what finds it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = makeStore(dir, c.fill);
        const crash::Problems found = crash::disagreements(file);
        EXPECT_EQ(found.empty(), c.agree) << ::testing::PrintToString(found);
    }
}

// A try line gives a sequence number, kind, key and value, and a done line acknowledges that
// number. In the second case the later value 5 is in the store without its done line, which is no
// loss, since a kill can fall between the two. A done line without its line end does not count as
// an acknowledgement.
TEST(CrashHarness, AnAcknowledgedSetMissingFromTheStoreIsLost) {
    struct Case {
        const char* name;
        const char* log;
        bool lost;
    };
    // the store holds Gold = "12" and Dia = 5
    const Case cases[] = {
        {"done and there", "try\t1\tint\tDia\t5\ndone\t1\n", false},
        {"done, then a later value tried that reached the store",
         "try\t1\tint\tDia\t4\ndone\t1\ntry\t2\tint\tDia\t5\n", false},
        {"done, and the store holds an older value", "try\t1\tint\tDia\t6\ndone\t1\n", true},
        {"done, of another kind", "try\t1\ttext\tDia\t5\ndone\t1\n", true},
        {"done, and not in the store", "try\t1\tint\tPearl\t1\ndone\t1\n", true},
        {"tried but never done", "try\t1\tint\tPearl\t1\n", false},
        {"a done line cut by the kill", "try\t1\tint\tPearl\t1\ndone\t1", false},
        {"a text with a tab and a line end", "try\t1\ttext\tNote\ta\\tb\\nc\ndone\t1\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Note holds a real tab and line end, while its log line spells them as escapes, so that
        // case passes only if the log is unescaped before comparing.
        const std::string file = makeStore(dir, [](PrefsStore& s) {
            s.setString("Gold", "12");
            s.setInt("Dia", 5);
            s.setString("Note", "a\tb\nc");
        });
        const std::string log = dir.str() + "/store.log";
        // The temporary stream closes at the end of this statement, so the whole log is on disk
        // before lostSets reads it.
        std::ofstream(log) << c.log;
        EXPECT_EQ(!crash::lostSets(file, log).empty(), c.lost);
    }
    // no store file at all loses whatever was done
    TempDir empty;
    const std::string log = empty.str() + "/store.log";
    std::ofstream(log) << "try\t1\tint\tDia\t5\ndone\t1\n";
    EXPECT_FALSE(crash::lostSets(empty.str() + "/prefs.sqlite", log).empty());
}

TEST(CrashHarness, ADamagedStoreFileIsCorrupt) {
    TempDir dir;
    const std::string file = makeStore(dir, [](PrefsStore& s) {
        // 400 values of 200 bytes make at least 80,000 bytes, so the write below at offset 20,580
        // lands well inside the file.
        for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(200, 'x'));
    });
    EXPECT_TRUE(crash::integrityProblems(file).empty());
    // overwrite a page in the middle of the table
    {
        // Opened for reading too, because a stream opened for writing alone would empty the file
        // first.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // With SQLite's usual pages of 4096 bytes this is 100 bytes into the sixth page. The 3000
        // bytes end at 23,580, before the page does at 24,576, so one page is damaged and the file
        // header stays whole.
        f.seekp(4096 * 5 + 100);
        const std::string junk(3000, '\x5a');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    EXPECT_FALSE(crash::integrityProblems(file).empty());
    // SQLite looks at the header when the first query runs, so this file can open without an error
    // and fail at the query.
    std::ofstream(dir.str() + "/garbage.sqlite") << "this is not a database at all, whatever its name says";
    EXPECT_FALSE(crash::integrityProblems(dir.str() + "/garbage.sqlite").empty());
}

}  // namespace
}  // namespace fh::testing
