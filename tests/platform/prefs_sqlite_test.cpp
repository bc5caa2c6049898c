/*
 * Drives SqlitePrefs against real SQLite files in a temporary folder and compares what the store
 * answers with what has reached the disk. The fixture opens and reopens one store, while its
 * helpers read or change the same file through connections and streams of their own. Sets the file
 * refuses are held in memory until a retry writes them, and the fault tests follow a store through
 * that state. Others kill a child process in the middle of its work, mount the folder read-only,
 * or put foreign files in the store's place. A test that changes the file from outside as a
 * damaged or foreign one closes the store first.
 */
#include "platform/prefs_sqlite.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/store_file.h"
#include "support/temp_folder.h"

namespace fh {
namespace {

// Counts lines that hold the text, not how often it occurs, so a line with it twice counts once.
// Tests use it to tell one log line from several.
int countLines(const std::string& text, const std::string& needle) {
    int n = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline. It then ends with the text, and the step past it
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        if (text.substr(start, end - start).find(needle) != std::string::npos) ++n;
        start = end + 1;
    }
    return n;
}

// Holds one store at a time in a folder of its own per test. References from open() and reopen()
// point into `store` and die as soon as it is reset or replaced.
class SqlitePrefsTest : public ::testing::Test {
protected:
    // Neither of the two folders exists at first, so opening a store also has to create the path
    // to it.
    std::string storePath() const { return folder.file("data/nested/prefs.sqlite"); }
    SqlitePrefs& open() {
        // The new store is built before the assignment destroys the old one, so a second open()
        // without a reset has two stores on the file for a moment. reopen() avoids that.
        store = std::make_unique<SqlitePrefs>(storePath());
        return *store;
    }
    SqlitePrefs& reopen() {
        // Closing first means the next store can only know what the file holds, not what the old
        // one had in memory.
        store.reset();
        return open();
    }
    // Runs `work` on the store in a child process and SIGKILLs the child once `work`
    // calls the signal it is given (and never returns from it).
    void killChildAtSignal(const std::function<void(SqlitePrefs&, const std::function<void()>&)>& work) {
        // The pipe carries one byte, by which the child tells that `work` has reached the point
        // where it is to be killed.
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            // Opened after the fork, because a SQLite connection must not be carried into a child
            // process. For the same reason a test closes its own store before calling this.
            SqlitePrefs p(storePath());
            work(p, [&] {
                const char done = 'x';
                if (::write(pipeFds[1], &done, 1) != 1) ::_exit(2);
                // Waits for the kill without ever returning, so no destructor, commit or close
                // runs in the child after the signal.
                for (;;) ::pause();
            });
            ::_exit(3);
        }
        ::close(pipeFds[1]);
        char got = 0;
        // If the child ends without signalling, the read returns 0 and the test fails here. That
        // works only because the parent has closed its own writing end; with it open the read
        // would wait forever.
        ASSERT_EQ(::read(pipeFds[0], &got, 1), 1);
        ::close(pipeFds[0]);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Makes sure the child died from the signal and did not exit by itself, which could have
        // closed the store in order.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // Writes a row behind the store's back, as a damaged file would hold it.
    void writeRawRow(const std::string& key, int kind, const std::string& valueSql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // The value is pasted in as SQL so that a caller can choose its storage type, such as
        // x'00ff' for a blob. Key and kind are bound as parameters.
        const std::string sql = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, " + valueSql + ")";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, kind);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // SQL on the file from a connection of its own, as another program would run it.
    void exec(const std::string& sql) { EXPECT_EQ(testing::runSqlOn(storePath(), sql), ""); }
    // Reads through a connection of its own, so it shows what was committed and not what the store
    // holds in memory. A key without a row gives "(missing)".
    std::string fileValue(const std::string& key) { return testing::storedInFile(storePath(), key); }
    // A file that cannot be opened gives an empty text, so comparing two results says something
    // only if the file exists.
    static std::string fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before the store so that it is destroyed after it: the store may still write while
    // closing and needs its folder then.
    testing::TempFolder folder;
    std::unique_ptr<SqlitePrefs> store;
};

TEST_F(SqlitePrefsTest, FreshStoreGivesEveryDefaultAndHasNoKeys) {
    auto& p = open();
    EXPECT_TRUE(std::filesystem::exists(storePath()));
    EXPECT_FALSE(p.hasKey("Gold_Fernhollow"));
    EXPECT_EQ(p.getInt("DiaCount_Fernhollow"), 0);
    EXPECT_EQ(p.getInt("DiaCount_Fernhollow", 5), 5);
    EXPECT_EQ(p.getFloat("AutoSpeedFernhollow"), 0.f);
    EXPECT_EQ(p.getFloat("AutoSpeedFernhollow", 0.5f), 0.5f);
    EXPECT_EQ(p.getString("Gold_Fernhollow"), "");
    EXPECT_EQ(p.getString("Gold_Fernhollow", "100"), "100");
    // Reading never creates a key.
    EXPECT_FALSE(p.hasKey("DiaCount_Fernhollow"));
    EXPECT_FALSE(p.hasKey("Gold_Fernhollow"));
}

// The last set wins for each kind of value, and the defaults given here differ from the stored
// values, so a read that fell back to its default would show.
TEST_F(SqlitePrefsTest, SetIsVisibleToTheNextGetAndOverwrites) {
    auto& p = open();
    p.setInt("Level", 3);
    EXPECT_TRUE(p.hasKey("Level"));
    EXPECT_EQ(p.getInt("Level", 9), 3);
    p.setInt("Level", -41);
    EXPECT_EQ(p.getInt("Level", 9), -41);

    p.setFloat("Zoom", 2.25f);
    EXPECT_EQ(p.getFloat("Zoom", 1.f), 2.25f);
    p.setFloat("Zoom", 0.1f);
    // 0.1 has no exact binary form, so equality holds only if the same float comes back without a
    // rounding on the way.
    EXPECT_EQ(p.getFloat("Zoom", 1.f), 0.1f);

    p.setString("Layout", "F_0,L_2");
    EXPECT_EQ(p.getString("Layout", "x"), "F_0,L_2");
    p.setString("Layout", "");
    EXPECT_TRUE(p.hasKey("Layout"));
    EXPECT_EQ(p.getString("Layout", "x"), "");  // an empty text is a value, not a missing key
}

// Values at the edges of their types, where a detour through text or a narrower type would lose
// something.
TEST_F(SqlitePrefsTest, ExtremeValuesComeBackExactly) {
    auto& p = open();
    const int ints[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, -1, 1};
    for (int v : ints) {
        p.setInt("i", v);
        EXPECT_EQ(p.getInt("i", 7), v);
    }
    const float floats[] = {0.1f,
                            -0.f,
                            1e-45f,  // smallest subnormal
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            0.3f * 3.f};
    for (float v : floats) {
        p.setFloat("f", v);
        const float back = p.getFloat("f", 7.f);
        EXPECT_EQ(back, v);
        // -0 and 0 compare equal, so the sign has to be checked on its own.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    // NaN is unequal even to itself, so it cannot go through the loop above.
    p.setFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(p.getFloat("f", 7.f)));

    // The explicit length 3 keeps the zero byte and the "b" after it; built from a plain literal
    // the text would end after "a".
    const std::string texts[] = {std::string("a\0b", 3), "골드 1억", std::string(100000, 'x'), "\n\t\"'\\"};
    for (const auto& v : texts) {
        p.setString("s", v);
        EXPECT_EQ(p.getString("s"), v);
    }
}

TEST_F(SqlitePrefsTest, StoredShowsTheValueWithItsKind) {
    auto& p = open();
    EXPECT_EQ(p.stored("Missing"), std::nullopt);
    p.setInt("I", -7);
    p.setFloat("F", 0.25f);
    // A text that looks like a number must stay a text.
    p.setString("S", "12345");
    const auto i = p.stored("I"), f = p.stored("F"), s = p.stored("S");
    // Fatal, because the lines below read through all three optionals.
    ASSERT_TRUE(i && f && s);
    EXPECT_EQ(i->kind, StoredValue::Kind::Int);
    EXPECT_EQ(i->i, -7);
    EXPECT_EQ(f->kind, StoredValue::Kind::Float);
    EXPECT_EQ(f->f, 0.25f);
    EXPECT_EQ(s->kind, StoredValue::Kind::Text);
    EXPECT_EQ(s->s, "12345");
    p.setInt("S", 3);
    // A set replaces the kind along with the value.
    EXPECT_EQ(p.stored("S")->kind, StoredValue::Kind::Int);
}

TEST_F(SqlitePrefsTest, KeysAreExactAndCaseSensitive) {
    auto& p = open();
    p.setInt("GrowMax_Fernhollow", 10);
    p.setInt("GrowMax_Quillnook", 20);
    p.setInt("growmax_Fernhollow", 30);
    EXPECT_EQ(p.getInt("GrowMax_Fernhollow"), 10);
    EXPECT_EQ(p.getInt("GrowMax_Quillnook"), 20);
    EXPECT_EQ(p.getInt("growmax_Fernhollow"), 30);
    EXPECT_FALSE(p.hasKey("GROWMAX_FERNHOLLOW"));
    // Neither the beginning of a stored key nor a key with a space added finds anything.
    EXPECT_FALSE(p.hasKey("GrowMax_"));
    EXPECT_FALSE(p.hasKey("GrowMax_Fernhollow "));
}

TEST_F(SqlitePrefsTest, KeysWithQuotesAndSqlAreJustKeys) {
    auto& p = open();
    p.setInt("Safe", 1);
    const std::string keys[] = {"'; DROP TABLE prefs; --", "a\"b'c", "%", "_", "x' OR '1'='1", "",
                                std::string("nul\0key", 7)};
    // Every key gets its own number, counted from 100, so two keys falling together would show as
    // a wrong value and not only as a missing one.
    int n = 100;
    for (const auto& k : keys) p.setInt(k, n++);
    n = 100;
    for (const auto& k : keys) {
        EXPECT_TRUE(p.hasKey(k)) << k;
        EXPECT_EQ(p.getInt(k), n++) << k;
    }
    // The 7 byte key with a zero inside must not be stored cut off at that zero, which would make
    // "nul" exist.
    EXPECT_FALSE(p.hasKey("nul"));
    EXPECT_FALSE(p.hasKey("x"));
    // Reopening destroys the store that `p` refers to, so the line after this one goes through
    // `store`.
    EXPECT_EQ(reopen().getInt("Safe"), 1);
    EXPECT_EQ(store->getInt("'; DROP TABLE prefs; --"), 100);
}

TEST_F(SqlitePrefsTest, ReadingAnotherKindGivesTheDefaultWithOneLogLine) {
    auto& p = open();
    p.setInt("AsInt", 3);
    p.setFloat("AsFloat", 1.5f);
    p.setString("AsText", "12");

    // Each case reads a value as a kind it was not set as and says whether the default came back.
    struct Case {
        const char* what;
        std::function<bool()> readsDefault;
        const char* key;
    };
    const Case cases[] = {
        {"int as float", [&] { return p.getFloat("AsInt", -1.f) == -1.f; }, "AsInt"},
        {"int as text", [&] { return p.getString("AsInt", "d") == "d"; }, "AsInt"},
        {"float as int", [&] { return p.getInt("AsFloat", -1) == -1; }, "AsFloat"},
        {"float as text", [&] { return p.getString("AsFloat", "d") == "d"; }, "AsFloat"},
        {"text as int", [&] { return p.getInt("AsText", -1) == -1; }, "AsText"},
        {"text as float", [&] { return p.getFloat("AsText", -1.f) == -1.f; }, "AsText"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        const bool gaveDefault = c.readsDefault();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(gaveDefault) << c.what;
        // The log line names the key, and there is exactly one for each failed read.
        EXPECT_EQ(countLines(log, c.key), 1) << c.what << ": " << log;
    }
    // The value itself is untouched by the failed read.
    EXPECT_EQ(p.getInt("AsInt"), 3);
    // Overwriting with another kind changes the kind.
    p.setString("AsInt", "now text");
    EXPECT_EQ(p.getString("AsInt"), "now text");
    EXPECT_EQ(p.getInt("AsInt", -1), -1);
}

// Rows are written straight into the file with the store closed, since no set could produce them.
TEST_F(SqlitePrefsTest, DamagedRowsReadAsDefault) {
    open();
    store.reset();
    writeRawRow("IntHoldingText", 0, "'abc'");
    // 4294967296 is 2 to the power of 32. Cut to 32 bits it would read as 0, so getting the
    // default 4 shows that the range is checked.
    writeRawRow("IntTooLarge", 0, "4294967296");
    writeRawRow("FloatHoldingBlob", 1, "x'00ff'");
    // A kind the store does not know gives the default whichever type is asked for.
    writeRawRow("UnknownKind", 9, "1");
    auto& p = open();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(p.getInt("IntHoldingText", 4), 4);
    EXPECT_EQ(p.getInt("IntTooLarge", 4), 4);
    EXPECT_EQ(p.getFloat("FloatHoldingBlob", 4.f), 4.f);
    EXPECT_EQ(p.getInt("UnknownKind", 4), 4);
    EXPECT_EQ(p.getString("UnknownKind", "d"), "d");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Five reads of damaged rows, and one line for each.
    EXPECT_EQ(countLines(log, "prefs:"), 5) << log;
    // A damaged key still exists and can be written again.
    EXPECT_TRUE(p.hasKey("IntHoldingText"));
    p.setInt("IntHoldingText", 8);
    EXPECT_EQ(p.getInt("IntHoldingText"), 8);
}

// Follows one episode from the first refused set to the retry that succeeds. Triggers added by
// another connection let the file refuse chosen keys while all others would be accepted.
TEST_F(SqlitePrefsTest, ASetTheFileRefusesIsHeldUntilARetryGoesThrough) {
    auto& p = open();
    p.setInt("Locked", 1);
    p.setString("LockedText", "before");
    int heldCalls = 0;
    p.onWritesHeld([&] { ++heldCalls; });
    // Another connection makes the file refuse every later change of these keys.
    exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs WHEN NEW.key LIKE 'Locked%' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
         "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs WHEN NEW.key LIKE 'Locked%' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    ::testing::internal::CaptureStderr();
    // The first refused set starts the episode; later ones join it without another call or log
    // line.
    p.setInt("Locked", 2);
    p.setFloat("LockedText", 2.5f);
    p.setInt("LockedNew", 3);
    p.setInt("Free", 4);  // held behind the others, so the file never gets ahead of them
    EXPECT_FALSE(p.retryHeld());
    EXPECT_FALSE(p.retryHeld());
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "prefs:"), 1) << log;  // one line for the whole episode
    EXPECT_EQ(heldCalls, 1);
    EXPECT_EQ(p.writeFault(), StoreFault::Refused);
    EXPECT_NE(p.writeFaultDetail().find("refused"), std::string::npos) << p.writeFaultDetail();
    // Reads see what was set; the file has none of it yet.
    EXPECT_EQ(p.getInt("Locked"), 2);
    EXPECT_EQ(p.getFloat("LockedText"), 2.5f);
    EXPECT_EQ(p.getInt("LockedNew"), 3);
    // Read from the file itself: the old values are still there, and "Free" is absent although no
    // trigger forbids it.
    EXPECT_EQ(fileValue("Locked"), "1");
    EXPECT_EQ(fileValue("LockedText"), "before");
    EXPECT_EQ(fileValue("LockedNew"), "(missing)");
    EXPECT_EQ(fileValue("Free"), "(missing)");

    exec("DROP TRIGGER refuse_update; DROP TRIGGER refuse_insert;");
    ::testing::internal::CaptureStderr();
    // With the triggers gone, one retry writes all four held sets, logs the recovery once and
    // clears the fault.
    EXPECT_TRUE(p.retryHeld());
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "takes writes again"), 1) << log;
    EXPECT_EQ(p.writeFault(), StoreFault::None);
    EXPECT_EQ(p.heldCount(), 0u);
    EXPECT_EQ(fileValue("LockedText"), "2.5");
    auto& again = reopen();
    EXPECT_EQ(again.getInt("Locked"), 2);
    EXPECT_EQ(again.getFloat("LockedText"), 2.5f);
    EXPECT_EQ(again.getInt("LockedNew"), 3);
    EXPECT_EQ(again.getInt("Free"), 4);
}

// Covers the three ends a batch can have: committed, undone by a throw, or held back because the
// file refuses a part of it.
TEST_F(SqlitePrefsTest, ABatchReachesTheFileWholeOrNotAtAll) {
    auto& p = open();
    p.setInt("Count", 1);
    p.setString("Layout", "a");
    // A batch inside a batch joins it; reads inside see the sets so far.
    p.batch([&] {
        p.setInt("Count", 2);
        p.batch([&] { p.setString("Layout", "a,b"); });
        EXPECT_EQ(p.getString("Layout"), "a,b");
    });
    // From here on `p` is no longer valid, and the test goes on with the reopened store.
    EXPECT_EQ(reopen().getInt("Count"), 2);
    EXPECT_EQ(store->getString("Layout"), "a,b");

    // A throw inside undoes every set of the batch, in memory and in the file.
    auto& q = *store;
    // The exception passes through batch() to the caller after the sets are undone, so Count is
    // back at 2 and Fresh never came to exist.
    EXPECT_THROW(q.batch([&] {
        q.setInt("Count", 3);
        q.setInt("Fresh", 1);
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(q.getInt("Count"), 2);
    EXPECT_FALSE(q.hasKey("Fresh"));

    // One refused set holds the whole batch back: the file gets all of it or none.
    exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs WHEN NEW.key = 'Layout' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ::testing::internal::CaptureStderr();
    // Only Layout is refused. Count alone would have been accepted, so finding 2 in the file below
    // shows that the write was undone as a whole.
    q.batch([&] {
        q.setInt("Count", 4);
        q.setString("Layout", "a,b,c");
        q.setInt("Fresh", 2);
    });
    EXPECT_FALSE(q.retryHeld());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(q.getInt("Count"), 4);
    EXPECT_EQ(q.getString("Layout"), "a,b,c");
    EXPECT_EQ(fileValue("Count"), "2");
    EXPECT_EQ(fileValue("Layout"), "a,b");
    EXPECT_EQ(fileValue("Fresh"), "(missing)");
    // A batch made while writes are held joins them; a throw still takes its sets back.
    q.batch([&] { q.setInt("Owned", 1); });
    // Undoing goes back to the state before this batch, which includes the sets still held: Count
    // returns to 4, not to the 2 in the file.
    EXPECT_THROW(q.batch([&] {
        q.setInt("Count", 9);
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(q.getInt("Count"), 4);
    exec("DROP TRIGGER refuse_update;");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(q.retryHeld());
    ::testing::internal::GetCapturedStderr();
    auto& again = reopen();
    EXPECT_EQ(again.getInt("Count"), 4);
    EXPECT_EQ(again.getString("Layout"), "a,b,c");
    EXPECT_EQ(again.getInt("Fresh"), 2);
    EXPECT_EQ(again.getInt("Owned"), 1);
}

// Each way the file can refuse writes, injected into the store's connection: in play
// the sets are held and the fault named; at opening the message says what to do, and
// only a damaged file is to be moved away.
struct FaultCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    // The SQLite result code that the store's writes are made to fail with; 0 turns the injection
    // off.
    int code;
    StoreFault fault;
    // A part of the message that opening must give for this fault.
    const char* advice;
};

class SqlitePrefsFaultTest : public SqlitePrefsTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // The injected code is static and would outlive the test, making every later store in this
    // process fail. It is reset here so that this also happens after a failed assertion.
    void TearDown() override { SqlitePrefs::failWritesForTesting(0); }
};

TEST_P(SqlitePrefsFaultTest, InPlayTheSetsAreHeldAndTheFaultNamed) {
    const FaultCase& c = GetParam();
    auto& p = open();
    // Written before the fault begins, so the file has a known old value to keep.
    p.setInt("Gold", 1);
    SqlitePrefs::failWritesForTesting(c.code);
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(p.setInt("Gold", 2));
    EXPECT_NO_THROW(p.batch([&] {
        p.setInt("Dia", 5);
        p.setString("Layout", "x");
    }));
    // Sixty failed retries must neither add log lines nor lose a set.
    for (int second = 0; second < 60; ++second) EXPECT_FALSE(p.retryHeld());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "prefs:"), 1) << log;
    EXPECT_EQ(p.writeFault(), c.fault);
    EXPECT_EQ(p.getInt("Gold"), 2);
    // The injection affects only the store's own connection, so the file can still be read here to
    // show that nothing got through.
    EXPECT_EQ(fileValue("Gold"), "1");
    EXPECT_EQ(fileValue("Dia"), "(missing)");
    SqlitePrefs::failWritesForTesting(0);
    ::testing::internal::CaptureStderr();
    // A damaged file is never written again: play stops instead.
    EXPECT_EQ(p.retryHeld(), c.fault != StoreFault::Damaged);
    ::testing::internal::GetCapturedStderr();
    // For a damaged file the retry stays refused even with the injection off, so there are no
    // written values to look for.
    if (c.fault == StoreFault::Damaged) return;
    EXPECT_EQ(fileValue("Gold"), "2");
    EXPECT_EQ(fileValue("Dia"), "5");
    EXPECT_EQ(fileValue("Layout"), "x");
}

TEST_P(SqlitePrefsFaultTest, AtOpeningTheMessageSaysWhatIsWrong) {
    const FaultCase& c = GetParam();
    SqlitePrefs::failWritesForTesting(c.code);
    try {
        SqlitePrefs p(storePath());
        FAIL() << "opened a store that takes no writes";
    } catch (const PrefsError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.fault(), c.fault);
        EXPECT_NE(message.find(storePath()), std::string::npos) << message;
        EXPECT_NE(message.find(c.advice), std::string::npos) << message;
        // Compares two truth values: the advice to move the file must appear for a damaged file
        // and must be absent for every other fault.
        EXPECT_EQ(message.find("move the file away") != std::string::npos, c.fault == StoreFault::Damaged) << message;
    }
}

// Two codes lead to Damaged, since a broken database and a file that is no database call for the
// same advice. The function at the end turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Faults, SqlitePrefsFaultTest,
    ::testing::Values(FaultCase{"ReadOnlyFile", SQLITE_READONLY, StoreFault::ReadOnly, "read-only"},
                      FaultCase{"DiskError", SQLITE_IOERR_WRITE, StoreFault::Refused, "cannot be written now"},
                      FaultCase{"DiskFull", SQLITE_FULL, StoreFault::DiskFull, "disk is full"},
                      FaultCase{"Locked", SQLITE_BUSY, StoreFault::Locked, "another program holds the file"},
                      FaultCase{"Malformed", SQLITE_CORRUPT, StoreFault::Damaged, "damaged"},
                      FaultCase{"NotADatabase", SQLITE_NOTADB, StoreFault::Damaged, "damaged"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SqlitePrefsTest, AnotherProgramHoldingTheFileHoldsTheWritesUntilItLetsGo) {
    auto& p = open();
    p.setInt("Count", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock without changing anything. Others can still read, but no other
    // connection can write until this transaction ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ::testing::internal::CaptureStderr();
    p.setInt("Count", 2);
    EXPECT_FALSE(p.retryHeld());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.writeFault(), StoreFault::Locked);
    EXPECT_EQ(p.getInt("Count"), 2);
    // Ending the transaction gives the lock back, and the next retry can go through.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(p.retryHeld());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(reopen().getInt("Count"), 2);
}

// What opening the store came to: the fault and its message, or none.
struct OpenResult {
    bool opened = false;
    StoreFault fault = StoreFault::None;
    std::string message;
};

// Turns the exception into a plain value, so that a child process can pass the outcome on through
// a pipe. The store is closed again before the caller sees the result.
OpenResult openStore(const std::string& path) {
    try {
        SqlitePrefs p(path);
        return {true, StoreFault::None, ""};
    } catch (const PrefsError& e) {
        return {false, e.fault(), e.what()};
    }
}

// Opens the store in a child of its own mount namespace, where `folder` is bound onto
// itself read-only: a real read-only file system, which root cannot write either. None
// when this machine allows no such namespace (a container without the right), with why.
std::optional<OpenResult> openOnAReadOnlyMount(const std::string& folder, const std::string& path, std::string& why) {
    // The child sends one letter or digit followed by text: N for no namespace, O for opened,
    // otherwise the fault as '0' plus its number.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        why = "no pipe";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // Writes the message and ends the child, so nothing after a call to it runs. _exit() skips
        // the exit handlers and static destructors copied from the test process.
        auto say = [&](char kind, const std::string& text) {
            const std::string line = kind + text;
            if (::write(pipeFds[1], line.data(), line.size()) < 0) ::_exit(2);
            ::_exit(0);
        };
        if (::unshare(CLONE_NEWNS) != 0) say('N', std::string("unshare: ") + std::strerror(errno));
        // First the mounts are made private, so that nothing done here shows outside the child.
        // Then the folder is bound onto itself, and a second step makes that bind read-only,
        // because Linux does not apply the read-only flag when the bind is made.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            say('N', std::string("mount: ") + std::strerror(errno));
        const OpenResult r = openStore(path);
        // Fault 3, say, is sent as '3'. This cannot be mistaken for N or O as long as the faults
        // stay below 30, which is how far 'N' lies after '0'.
        say(r.opened ? 'O' : char('0' + int(r.fault)), r.message);
    }
    ::close(pipeFds[1]);
    std::string got;
    char buffer[512];
    // Reads until the child's end of the pipe closes. The parent has closed its own writing end
    // before, or this loop would never finish.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    // A failed fork also arrives here: with nobody writing, the read above ends at once with
    // nothing.
    if (child < 0 || got.empty()) {
        why = "the child said nothing";
        return std::nullopt;
    }
    if (got[0] == 'N') {
        why = got.substr(1);
        return std::nullopt;
    }
    if (got[0] == 'O') return OpenResult{true, StoreFault::None, ""};
    return OpenResult{false, StoreFault(got[0] - '0'), got.substr(1)};
}

// The default file system of SQLite, but every file it opens fails as on a read-only
// disk (EROFS).
class ReadOnlyDisk {
public:
    // Starts as a copy of the default file system, so all functions but the two replaced below
    // remain the real ones.
    ReadOnlyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        shim_.zName = "fh-read-only-disk";
        shim_.pAppData = real_;
        shim_.xOpen = [](sqlite3_vfs*, sqlite3_filename, sqlite3_file* file, int, int*) {
            // Tells SQLite that the file was never opened, so it does not try to close it.
            file->pMethods = nullptr;
            errno = EROFS;
            return SQLITE_CANTOPEN;
        };
        // SQLite asks here for the system's reason behind a failure, so the error number must be
        // given in this way too, not only in errno.
        shim_.xGetLastError = [](sqlite3_vfs*, int, char*) { return EROFS; };
        // Registered as the default, so a store that names no file system of its own gets this one
        // while the object lives.
        sqlite3_vfs_register(&shim_, 1);
    }
    ~ReadOnlyDisk() {
        sqlite3_vfs_unregister(&shim_);
        // Makes the real file system the default again for the stores opened afterwards.
        sqlite3_vfs_register(real_, 1);
    }
    // SQLite keeps the address of shim_ while it is registered. A copy would have another address,
    // and its destructor would change the registration a second time.
    ReadOnlyDisk(const ReadOnlyDisk&) = delete;
    ReadOnlyDisk& operator=(const ReadOnlyDisk&) = delete;

private:
    // Belongs to SQLite and is only borrowed here.
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs shim_{};
};

// The real thing: the file modes where they hold; as root, who writes whatever the modes
// say, a read-only mount (where this machine allows a mount namespace); and everywhere an
// injected EROFS at open.
TEST_F(SqlitePrefsTest, AReadOnlyFileOrFolderIsNamedAtOpening) {
    open().setInt("Gold", 1);
    // With no store open, each attempt below starts from a file at rest.
    store.reset();
    const std::string folderPath = std::filesystem::path(storePath()).parent_path().string();
    // File modes say "make it writable"; a file system that is read-only as a whole (EROFS)
    // is named as a read-only mount.
    auto expectReadOnly = [](const OpenResult& r, const char* says, StoreFault fault = StoreFault::ReadOnly) {
        EXPECT_FALSE(r.opened) << "opened a store on a read-only disk";
        EXPECT_EQ(r.fault, fault) << r.message;
        EXPECT_NE(r.message.find(says), std::string::npos) << r.message;
        // Each fault has its own advice: changing the modes helps with a read-only file or folder,
        // and mounting anew helps with a read-only disk.
        EXPECT_NE(r.message.find(fault == StoreFault::ReadOnly ? "make it writable" : "mount it writable"),
                  std::string::npos)
            << r.message;
        EXPECT_EQ(r.message.find("move the file away"), std::string::npos) << r.message;
    };
    // Root may write whatever the modes say, so the two mode cases prove something only for other
    // users.
    if (::geteuid() != 0) {
        struct Case {
            std::string path;
            mode_t mode;
            // A read-only folder matters even if the file itself may be written, because SQLite
            // has to create its WAL beside it.
            const char* says;
        } cases[] = {{storePath(), 0444, "the file is read-only"}, {folderPath, 0555, "its folder is read-only"}};
        // The mode is put back after each case, so the second case meets only its own obstacle and
        // the last open can write.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0);
            expectReadOnly(openStore(storePath()), c.says);
            ::chmod(c.path.c_str(), c.mode == 0444 ? 0644 : 0755);
        }
    } else {
        std::string why;
        if (auto r = openOnAReadOnlyMount(folderPath, storePath(), why)) {
            SCOPED_TRACE("a read-only mount");
            expectReadOnly(*r, "read-only", StoreFault::ReadOnlyDisk);
            EXPECT_NE(r->message.find("Read-only file system"), std::string::npos) << r->message;
        } else {
            std::cerr << "no read-only mount here (" << why << "): the injected EROFS stands in\n";
        }
    }
    {
        SCOPED_TRACE("an injected EROFS at open");
        OpenResult r;
        {
            // Lives only for this one attempt, so the final open() goes to the real file system
            // again.
            ReadOnlyDisk disk;
            r = openStore(storePath());
        }
        expectReadOnly(r, "read-only", StoreFault::ReadOnlyDisk);
    }
    EXPECT_EQ(open().getInt("Gold"), 1) << "nothing of the store was lost";
}

// A file that is a database of another program, or a store of another layout, is
// refused before anything in it changes: no table added, its journal mode kept.
TEST_F(SqlitePrefsTest, AnotherProgramsDatabaseIsRefusedUnchanged) {
    // The second schema has a table with the right name but other columns, so the name alone must
    // not be enough to accept a file.
    const char* schemas[] = {"CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES(1, 'hi');",
                             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('a', 1);"};
    for (const char* schema : schemas) {
        std::filesystem::remove_all(std::filesystem::path(storePath()).parent_path());
        // Plain SQLite, which exec() uses, does not create folders, so the path is made by hand.
        std::filesystem::create_directories(std::filesystem::path(storePath()).parent_path());
        exec(schema);
        const std::string before = fileBytes(storePath());
        try {
            SqlitePrefs p(storePath());
            FAIL() << "opened " << schema;
        } catch (const PrefsError& e) {
            EXPECT_EQ(e.fault(), StoreFault::Foreign) << e.what();
            EXPECT_NE(std::string(e.what()).find("left as it is"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("move the file away"), std::string::npos) << e.what();
        }
        // Byte for byte the same file, which also rules out a changed journal mode, since SQLite
        // records WAL mode in the header.
        EXPECT_EQ(fileBytes(storePath()), before) << schema;
        EXPECT_FALSE(std::filesystem::exists(storePath() + "-wal")) << schema;
    }
}

// The WAL a live store has written so far, copied while it is still open.
std::string walOfOpenStore(const std::string& path, const std::function<void(SqlitePrefs&)>& writes) {
    SqlitePrefs other(path);
    writes(other);
    // Read while `other` is still open, because SQLite folds the WAL into the database and deletes
    // it when the last connection closes.
    std::ifstream in(path + "-wal", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A WAL beside the store that is not its own: of a younger store, of another program's
// database. Opening refuses, naming the WAL to move away, and leaves both files byte
// for byte; moved away, the store opens as it was. A WAL of a copy of the same store
// carries its id and is applied.
TEST_F(SqlitePrefsTest, AWalThatIsNotTheStoresOwnLeavesBothFilesUnchanged) {
    auto& mine = open();
    for (int i = 0; i < 32; ++i) mine.setInt("Plant" + std::to_string(i), 1);
    // Closing folds this store's own WAL in, so the place beside the file is free for a foreign
    // one.
    store.reset();
    struct Case {
        const char* name;
        std::function<std::string()> wal;
    };
    const Case cases[] = {
        {"a younger store",
         [&] {
             return walOfOpenStore(folder.file("younger/prefs.sqlite"), [](SqlitePrefs& p) { p.setInt("Plant0", 0); });
         }},
        {"another program's database",
         [&] {
             const std::string other = folder.file("other/notes.db");
             std::filesystem::create_directories(folder.file("other"));
             sqlite3* db = nullptr;
             sqlite3_open(other.c_str(), &db);
             // Automatic checkpoints are off, so the pages stay in the WAL that is read below.
             sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE notes(body TEXT);"
                          "INSERT INTO notes VALUES('hi');", nullptr, nullptr, nullptr);
             std::ifstream in(other + "-wal", std::ios::binary);
             std::string bytes(std::istreambuf_iterator<char>(in), {});
             // Only after the bytes are read, since closing removes the WAL.
             sqlite3_close(db);
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wal = c.wal();
        // An empty WAL would have nothing to apply, and the case would pass without proving
        // anything.
        ASSERT_FALSE(wal.empty());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the store is opened.
        std::ofstream(storePath() + "-wal", std::ios::binary) << wal;
        const std::string before = fileBytes(storePath());
        try {
            SqlitePrefs p(storePath());
            ADD_FAILURE() << "opened the store with a stray WAL";
        } catch (const PrefsError& e) {
            EXPECT_EQ(e.fault(), StoreFault::StrayWal) << e.what();
            EXPECT_NE(std::string(e.what()).find("Move '" + storePath() + "-wal' away"), std::string::npos) << e.what();
        }
        EXPECT_EQ(fileBytes(storePath()), before) << "the store changed";
        EXPECT_EQ(fileBytes(storePath() + "-wal"), wal) << "the WAL changed";
        std::filesystem::remove(storePath() + "-wal");
        // The -shm file is SQLite's index for the WAL and goes with it. Removing one that does not
        // exist does no harm.
        std::filesystem::remove(storePath() + "-shm");
        auto& again = open();
        // The younger store's WAL sets Plant0 to 0, so a 1 here shows that nothing from it was
        // applied.
        EXPECT_EQ(again.getInt("Plant0"), 1);
        EXPECT_EQ(again.getInt("Plant31"), 1);
        store.reset();
    }

    // A copy of the same store carries the same id: its WAL is the store's own.
    std::filesystem::create_directories(folder.file("copy"));
    // The store is closed here, so the one file holds everything, including the id that makes the
    // copy's WAL acceptable.
    std::filesystem::copy_file(storePath(), folder.file("copy/prefs.sqlite"));
    const std::string copied =
        walOfOpenStore(folder.file("copy/prefs.sqlite"), [](SqlitePrefs& p) { p.setInt("Plant0", 7); });
    std::ofstream(storePath() + "-wal", std::ios::binary) << copied;
    EXPECT_EQ(open().getInt("Plant0"), 7) << "a WAL of a copy of the store is applied";
}

// The id has to lie in the database file and not only in the WAL, because it is what tells a WAL
// of this store from a foreign one.
TEST_F(SqlitePrefsTest, EveryStoreCarriesAnIdInTheFileItselfAnOlderOneFromItsFirstOpen) {
    auto idInFile = [&] {
        sqlite3* db = nullptr;
        // -1 stands for a file that could not be opened, while 0 means a file without an id, as an
        // older store has.
        long long id = -1;
        // immutable: the file as it lies, without its WAL
        if (sqlite3_open_v2(("file:" + storePath() + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) == SQLITE_OK)
            id = storeIdOf(db);
        sqlite3_close(db);
        return id;
    };
    open().setInt("Gold", 1);
    // The store is still open at this moment, so the id must have reached the main file without
    // waiting for the close.
    const long long made = idInFile();
    EXPECT_GT(made, 0) << "a new store has its id in the file at once";
    store.reset();
    EXPECT_EQ(idInFile(), made);
    EXPECT_EQ(checkStoreFile(storePath()).id, made);

    // An older store: our table, WAL mode, no id.
    std::filesystem::remove_all(std::filesystem::path(storePath()).parent_path());
    std::filesystem::create_directories(std::filesystem::path(storePath()).parent_path());
    exec("PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
         "WITHOUT ROWID; INSERT INTO prefs VALUES('Gold', 0, 3);");
    EXPECT_EQ(idInFile(), 0);
    EXPECT_EQ(open().getInt("Gold"), 3);
    const long long given = idInFile();
    EXPECT_GT(given, 0) << "the first open gives it an id, in the file";
    // Opens again while the previous store is still held, and writes: neither may give the file a
    // second id.
    open().setInt("Gold", 4);
    store.reset();
    EXPECT_EQ(idInFile(), given);
    EXPECT_EQ(open().getInt("Gold"), 4);
}

// Anything beside the prefs table would run, or be kept up, on the game's own writes.
TEST_F(SqlitePrefsTest, AStoreWithExtraSchemaIsRefusedUnchanged) {
    // One of each kind of schema object. The first would empty the table on any update, for
    // example when a plant is set again.
    const char* extras[] = {
        "CREATE TRIGGER wipe AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END;",
        "CREATE INDEX byKind ON prefs(kind);",
        "CREATE VIEW everything AS SELECT * FROM prefs;",
        "CREATE TABLE extra(x);",
    };
    for (const char* extra : extras) {
        SCOPED_TRACE(extra);
        std::filesystem::remove_all(std::filesystem::path(storePath()).parent_path());
        auto& p = open();
        p.setInt("Plant0", 1);
        p.setInt("Plant1", 1);
        store.reset();
        // Added with the store closed and by a separate connection, so the comparison below starts
        // after the file has been changed.
        exec(extra);
        const std::string before = fileBytes(storePath());
        try {
            SqlitePrefs again(storePath());
            ADD_FAILURE() << "opened a store with extra schema";
        } catch (const PrefsError& e) {
            EXPECT_EQ(e.fault(), StoreFault::Foreign) << e.what();
            EXPECT_NE(std::string(e.what()).find("left as it is"), std::string::npos) << e.what();
        }
        EXPECT_EQ(fileBytes(storePath()), before);
        // The row is still in the file, so the refused opening did not set off the trigger.
        EXPECT_EQ(fileValue("Plant0"), "1");
    }
}

// A real read-only mount, in a mount namespace of a child's own (root, as in CI).
TEST_F(SqlitePrefsTest, AFileSystemMountedReadOnlyIsNamedAsSuch) {
    open().setInt("Gold", 1);
    store.reset();
    const std::string dir = std::filesystem::path(storePath()).parent_path().string();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // Stays "skip" unless all four steps below succeed, and the parent then skips the test
        // instead of failing it.
        std::string said = "skip";
        if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
            ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
            try {
                SqlitePrefs p(storePath());
                said = "opened";
            } catch (const PrefsError& e) {
                // The fault's number, a space, then the message. The space lets the parent match
                // the whole number, so that 1 is not found at the start of 10.
                said = std::to_string(int(e.fault())) + " " + e.what();
            }
        }
        if (::write(fds[1], said.data(), said.size()) < 0) {
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    if (said == "skip") GTEST_SKIP() << "no mount namespace here (not root)";
    EXPECT_EQ(said.rfind(std::to_string(int(StoreFault::ReadOnlyDisk)) + " ", 0), 0u) << said;
    EXPECT_NE(said.find("mounted read-only"), std::string::npos) << said;
    // The mount existed only in the child's namespace, so the parent can open the store for
    // writing as before.
    EXPECT_EQ(open().getInt("Gold"), 1);
}

// Within about a second, with no set to ask, the store's own thread finds its file gone
// or replaced; every value it holds then goes into a new file at the same place, and a
// file found there is kept beside it.
TEST_F(SqlitePrefsTest, AFileDeletedOrReplacedInPlayIsWrittenAnewWithEveryValue) {
    const std::string dir = std::filesystem::path(storePath()).parent_path().string();
    struct Case {
        const char* name;
        // Takes the file away or swaps it while the store is open.
        std::function<void()> lose;
        bool kept;  // a file found at the place is kept beside
    };
    const Case cases[] = {
        {"folder deleted", [&] { std::filesystem::remove_all(dir); }, false},
        {"folder deleted, sets meanwhile",
         [&] {
             std::filesystem::remove_all(dir);
             // a WAL store takes these into its deleted files without a word
             for (int i = 0; i < 53; ++i) store->setInt("Plant" + std::to_string(i), 1);
         },
         false},
        {"folder moved away",
         [&] {
             // The target of an earlier move must be gone, since a folder cannot be renamed onto
             // one that holds files.
             std::filesystem::remove_all(dir + ".moved");
             std::filesystem::rename(dir, dir + ".moved");
         },
         false},
        {"file replaced",
         [&] {
             // The copy has the same contents but is another file, and the rename puts it in place
             // in one step. The store therefore has to notice the change by the file's identity
             // and not by its bytes or by a gap.
             std::filesystem::copy_file(storePath(), storePath() + ".other");
             std::filesystem::rename(storePath() + ".other", storePath());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        auto& p = open();
        for (int i = 0; i < 53; ++i) p.setInt("Plant" + std::to_string(i), 1);
        c.lose();
        const auto lost = std::chrono::steady_clock::now();
        // Only asks for the fault and sets nothing, so the store has to find the loss by itself.
        // The 5 s end the wait if it never does; the check below is stricter, with 1.5 s.
        while (p.writeFault() == StoreFault::None && std::chrono::steady_clock::now() - lost < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(p.writeFault(), StoreFault::Replaced);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count(), 1.5);
        ::testing::internal::CaptureStderr();
        p.setInt("Plant53", 1);  // held meanwhile
        EXPECT_EQ(p.getInt("Plant53"), 1);
        // The retry writes the whole store into a new file, not only the set that was held.
        EXPECT_TRUE(p.retryHeld());
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("deleted or replaced"), std::string::npos) << log;
        EXPECT_EQ(p.writeFault(), StoreFault::None);
        p.setInt("Plant54", 1);
        store.reset();
        auto& again = open();
        // 55 values: 0 to 52 from before the loss, 53 set while writes were held, and 54 set after
        // the recovery.
        for (int i = 0; i < 55; ++i) EXPECT_EQ(again.getInt("Plant" + std::to_string(i)), 1) << i;
        store.reset();
        bool keptBeside = false;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            keptBeside = keptBeside || e.path().filename().string().rfind("prefs.sqlite.found-", 0) == 0;
        // Only the replaced file leaves one beside the store; a deleted or moved folder has
        // nothing at the place to keep.
        EXPECT_EQ(keptBeside, c.kept);
    }
}

// The game closing before its next set still writes the store anew.
TEST_F(SqlitePrefsTest, AFileDeletedJustBeforeClosingIsWrittenAnew) {
    auto& p = open();
    p.setInt("Gold", 9);
    std::filesystem::remove_all(std::filesystem::path(storePath()).parent_path());
    // Longer than the second or so the store's own thread needs to find the file gone, and still
    // no set or retry is made.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    ::testing::internal::CaptureStderr();
    // Nothing else is called on the store, so closing it has to write the new file.
    store.reset();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileValue("Gold"), "9");
}

TEST_F(SqlitePrefsTest, AKillInsideABatchLeavesNoneOfIt) {
    open().setInt("Count", 1);
    // Closed before the fork, so the child's store is the only one on the file.
    store.reset();
    killChildAtSignal([](SqlitePrefs& p, const std::function<void()>& signal) {
        p.batch([&] {
            p.setInt("Count", 2);
            p.setInt("Owned", 1);
            // The signal comes inside the batch, so the kill hits after both sets but before the
            // commit.
            signal();
        });
    });
    auto& p = open();
    EXPECT_EQ(p.getInt("Count"), 1);
    EXPECT_FALSE(p.hasKey("Owned"));
    p.setInt("Count", 5);  // the store takes writes again after the dead batch
    EXPECT_EQ(reopen().getInt("Count"), 5);
}

TEST_F(SqlitePrefsTest, ValuesSurviveCloseAndReopen) {
    auto& p = open();
    p.setInt("KEY_COUNTFernhollowseedtimer", 4);
    p.setFloat("CamSize_Fernhollow", 5.75f);
    // Thirty digits are more than a 64-bit integer can hold, so the amount survives only as a
    // text.
    p.setString("GoldFernhollow", "123456789012345678901234567890");
    p.setInt("Overwritten", 1);
    p.setInt("Overwritten", 2);
    auto& again = reopen();
    EXPECT_EQ(again.getInt("KEY_COUNTFernhollowseedtimer"), 4);
    EXPECT_EQ(again.getFloat("CamSize_Fernhollow"), 5.75f);
    EXPECT_EQ(again.getString("GoldFernhollow"), "123456789012345678901234567890");
    EXPECT_EQ(again.getInt("Overwritten"), 2);
    EXPECT_FALSE(again.hasKey("NeverSet"));
}

// A thread of the store's own is expected to move the WAL into the database while the game plays,
// without a close or an explicit call. The test can only wait for its effects, so both waits have
// a deadline of 20 s.
TEST_F(SqlitePrefsTest, BackgroundCheckpointsFoldTheWalIntoTheDatabase) {
    auto& p = open();
    const std::string pad(40, 'p');
    // 1500 keys, each set twice. The keys alone are 41 to 44 bytes long, about 65 KB in all, so
    // with kinds and values the table outgrows the 64 KiB waited for below.
    for (int i = 0; i < 3000; ++i) p.setInt(pad + std::to_string(i % 1500), i);
    // Without checkpoints the database file keeps its first page and the WAL grows.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(storePath()) < 64 * 1024 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(std::filesystem::file_size(storePath()), 64u * 1024);
    // Once folded in, the WAL starts over and is cut back to its size limit. How far it
    // grew before the first fold depends on when the checkpoint thread ran, so only the
    // cut-back is checked.
    const auto walSize = [&] { return std::filesystem::file_size(storePath() + "-wal"); };
    const auto restartBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int round = 0;
    // The limit is 4 MiB, with 64 KiB allowed on top. SQLite cuts a WAL back only when a write
    // starts it over, so waiting is not enough and each round has to set something.
    while (walSize() > 4u * 1024 * 1024 + 64 * 1024 && std::chrono::steady_clock::now() < restartBy) {
        ++round;  // a new value each time: a set that changes nothing writes nothing
        // Every hundredth key, so 15 small writes a round, which add little to the WAL being
        // watched.
        for (int i = 0; i < 1500; i += 100) p.setInt(pad + std::to_string(i), 10000 + round);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LE(walSize(), 4u * 1024 * 1024 + 64 * 1024) << "after " << round << " rounds";
    for (int i = 0; i < 1500; ++i) p.setInt(pad + std::to_string(i), 9);
    auto& again = reopen();
    // The last value of every key counts, whether it reached the file through a checkpoint during
    // play or at the close.
    for (int k = 0; k < 1500; ++k) EXPECT_EQ(again.getInt(pad + std::to_string(k)), 9);
}

// Without a batch each set must be committed by the time it returns. The child is killed right
// after the third one, with no close to write anything late.
TEST_F(SqlitePrefsTest, SetSurvivesAKillRightAfterIt) {
    killChildAtSignal([](SqlitePrefs& p, const std::function<void()>& signal) {
        p.setString("GoldFernhollow", "987654321987654321");
        p.setInt("DiaCount_Fernhollow", 42);
        p.setFloat("AutoSpeedFernhollow", 0.37f);
        signal();
    });

    // The child created this store, so whatever is read here was left in the file by the killed
    // process.
    auto& p = open();
    EXPECT_EQ(p.getString("GoldFernhollow"), "987654321987654321");
    EXPECT_EQ(p.getInt("DiaCount_Fernhollow"), 42);
    EXPECT_EQ(p.getFloat("AutoSpeedFernhollow"), 0.37f);
}

TEST_F(SqlitePrefsTest, AFileThatIsNotAStoreIsReportedAtOpen) {
    std::filesystem::create_directories(std::filesystem::path(storePath()).parent_path());
    {
        // The stream has a block of its own, so the bytes are on file before the store looks at
        // them.
        std::ofstream out(storePath(), std::ios::binary);
        // 4096 bytes that do not begin with SQLite's header, so this cannot be taken for a damaged
        // store of the right kind.
        out << std::string(4096, 'Z');
    }
    try {
        SqlitePrefs p(storePath());
        FAIL() << "opened a file that is not a store";
    } catch (const PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find(storePath()), std::string::npos) << e.what();
    }
    // The file is left as it was.
    EXPECT_EQ(std::filesystem::file_size(storePath()), 4096u);
}

// Sets an environment variable for one scope.
class EnvVar {
public:
    // A null value removes the variable for the scope. The name is kept as a pointer and must
    // outlive the object, as the literals used here do.
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied at once, because the text getenv() returns may change or go away with the next
        // setenv().
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        // A variable that did not exist before is removed again and not left behind as an empty
        // one.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeElseHome) {
    {
        EnvVar xdg("XDG_DATA_HOME", "/srv/user/data");
        EXPECT_EQ(defaultDataDir("sprout"), "/srv/user/data/sprout");
    }
    // Set for the rest of the test, since both cases below fall back to it. The case above has an
    // absolute XDG path and does not depend on HOME.
    EnvVar home("HOME", "/home/player");
    {
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(defaultDataDir("fernhollow"), "/home/player/.local/share/fernhollow");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", "relative/dir");  // not absolute: ignored
        EXPECT_EQ(defaultDataDir("fernhollow"), "/home/player/.local/share/fernhollow");
    }
    EXPECT_STREQ(kPrefsFileName, "prefs.sqlite");
}

}  // namespace
}  // namespace fh
