// Damaged data: every key of a played store, alone and all at once, given a value the
// game never writes (a wrong kind, empty text, garbage, a 10,000-digit number, a
// negative count, the integer extremes, NaN, infinity). The game starts on it and plays
// a scripted minute, and everything it stores then is what it stores when the damaged
// keys are missing: each reads as its default and no other value is lost. The full
// sweep of every key runs with FH_DAMAGED_DATA_ALL=1 (`make damaged-data`).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/prefs_values.h"
#include "fern_hollow.h"
#include "grow/plants_grow_ctrl.h"
#include "platform/app.h"
#include "platform/prefs_sqlite.h"
#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

using Form = StoredRange::Form;

// A row as the store file holds it: the kind the game set and the SQLite value.
struct Row {
    int kind = 0;  // 0 int, 1 float, 2 text
    int type = SQLITE_NULL;
    long long i = 0;
    double f = 0;
    std::string text;
    bool operator==(const Row& o) const {
        if (kind != o.kind || type != o.type) return false;
        if (type == SQLITE_INTEGER) return i == o.i;
        if (type == SQLITE_FLOAT) return f == o.f || (std::isnan(f) && std::isnan(o.f));
        if (type == SQLITE_TEXT) return text == o.text;
        return true;
    }
};
using Rows = std::map<std::string, Row>;

Row intRow(long long v) { return {0, SQLITE_INTEGER, v, 0, {}}; }
Row floatRow(double v) { return {1, std::isnan(v) ? SQLITE_NULL : SQLITE_FLOAT, 0, v, {}}; }
Row textRow(std::string v) { return {2, SQLITE_TEXT, 0, 0, std::move(v)}; }
// An int key whose stored value is text: what a damaged page or another program leaves.
Row intHoldingText(std::string v) { return {0, SQLITE_TEXT, 0, 0, std::move(v)}; }

std::string describe(const Row& r) {
    switch (r.type) {
    case SQLITE_INTEGER: return std::to_string(r.i);
    case SQLITE_FLOAT: return std::to_string(r.f);
    case SQLITE_TEXT: return "'" + r.text.substr(0, 24) + (r.text.size() > 24 ? "…'" : "'");
    default: return "NULL";
    }
}

struct Db {
    explicit Db(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~Db() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

Rows readRows(const std::string& file) {
    Rows rows;
    Db d(file);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row r;
        r.kind = sqlite3_column_int(st, 1);
        r.type = sqlite3_column_type(st, 2);
        if (r.type == SQLITE_INTEGER) r.i = sqlite3_column_int64(st, 2);
        if (r.type == SQLITE_FLOAT) r.f = sqlite3_column_double(st, 2);
        if (r.type == SQLITE_TEXT) r.text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = r;
    }
    sqlite3_finalize(st);
    return rows;
}

// A store file holding exactly `rows`, made by the game's own store code first.
void writeRows(const std::string& dataDir, const Rows& rows) {
    std::filesystem::create_directories(dataDir);
    const std::string file = dataDir + "/prefs.sqlite";
    { SqlitePrefs made(file); }
    Db d(file);
    sqlite3_exec(d.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    for (const auto& [key, r] : rows) {
        sqlite3_bind_text(st, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, r.kind);
        if (r.type == SQLITE_INTEGER) sqlite3_bind_int64(st, 3, r.i);
        else if (r.type == SQLITE_FLOAT) sqlite3_bind_double(st, 3, r.f);
        else if (r.type == SQLITE_TEXT) sqlite3_bind_text(st, 3, r.text.c_str(), int(r.text.size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(st, 3);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr);
}

// One game session on `dataDir`: the same seed and wall clock every time, then the
// scripted minute: taps on the pot, a second apart, with every timer running.
void playAMinute(const std::string& dataDir) {
    AppOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.timeServer = kNoTimeServer;
    options.seed = 11;
    App app(fernHollow(), options);
    app.manualClock()->set(*parseTimestamp("2026-12-23 12:00:00"));
    app.start();
    for (int second = 0; second < 60; ++second) {
        if (second >= 3 && PlantsGrowCtrl::instance) PlantsGrowCtrl::instance->OnClickBtn_Tap(0);
        for (int f = 0; f < 60; ++f) app.step();
    }
}

// The stored values that are never the game's for a key of this form, as
// {name, row}; only those outside the key's range are damage.
struct Bad {
    const char* name;
    std::function<std::optional<Row>(const StoredRange&)> make;
};

bool outsideInts(const StoredRange& r, double v) { return v < r.lowest || v > r.highest; }

const std::vector<Bad>& badValues() {
    static const std::vector<Bad> all = {
        {"wrong kind",
         [](const StoredRange& r) -> std::optional<Row> {
             return r.form == Form::Int ? floatRow(1) : r.form == Form::Float ? intRow(1) : intRow(1);
         }},
        {"empty text",
         [](const StoredRange& r) -> std::optional<Row> {
             if (r.form == Form::Text) return std::nullopt;
             return r.form == Form::Int ? intHoldingText("") : textRow("");
         }},
        {"garbage",
         [](const StoredRange& r) -> std::optional<Row> {
             if (r.form == Form::Text) return std::nullopt;
             return r.form == Form::Int ? intHoldingText("7 seeds\x01") : textRow("7 seeds\x01");
         }},
        {"10,000 digits",
         [](const StoredRange& r) -> std::optional<Row> {
             const std::string digits(10000, '9');
             if (r.form == Form::Text) return std::nullopt;
             if (r.form == Form::Int) return intHoldingText(digits);
             if (r.form == Form::Float) return floatRow(1e308);
             return textRow(digits);
         }},
        {"negative",
         [](const StoredRange& r) -> std::optional<Row> {
             if (r.form == Form::Int && outsideInts(r, -1)) return intRow(-1);
             if (r.form == Form::Float && outsideInts(r, -1)) return floatRow(-1);
             if (r.form == Form::BigNumber && r.lowest >= 0) return textRow("-1");
             if (r.form == Form::Timestamp) return textRow("-001-01-01 00:00:00");
             return std::nullopt;
         }},
        {"lowest int",
         [](const StoredRange& r) -> std::optional<Row> {
             if (r.form == Form::Int && outsideInts(r, INT_MIN)) return intRow(INT_MIN);
             if (r.form == Form::Float) return floatRow(-FLT_MAX);
             if (r.form == Form::Timestamp) return textRow("-2147483648");
             return std::nullopt;
         }},
        {"highest int",
         [](const StoredRange& r) -> std::optional<Row> {
             if (r.form == Form::Int && outsideInts(r, INT_MAX)) return intRow(INT_MAX);
             if (r.form == Form::Int) return intRow(LLONG_MAX);  // beyond any int
             if (r.form == Form::Float && outsideInts(r, FLT_MAX)) return floatRow(FLT_MAX);
             if (r.form == Form::Timestamp) return textRow("99999-12-31 23:59:59");
             return std::nullopt;
         }},
        {"NaN",
         [](const StoredRange& r) -> std::optional<Row> {
             if (r.form == Form::Float) return floatRow(std::nan(""));
             if (r.form == Form::Text) return std::nullopt;
             return r.form == Form::Int ? floatRow(std::nan("")) : textRow("nan");
         }},
        {"infinity",
         [](const StoredRange& r) -> std::optional<Row> {
             if (r.form == Form::Float) return floatRow(HUGE_VAL);
             if (r.form == Form::Text) return std::nullopt;
             return r.form == Form::Int ? floatRow(-HUGE_VAL) : textRow("inf");
         }},
    };
    return all;
}

Row validValue(const StoredRange& r) {
    switch (r.form) {
    case Form::Int: return intRow(static_cast<long long>(std::min(std::max(1.0, r.lowest), r.highest)));
    case Form::Float: return floatRow(r.lowest <= 1 && 1 <= r.highest ? 1.0 : (r.lowest + r.highest) / 2);
    case Form::BigNumber: return textRow("1234");
    case Form::Timestamp: return textRow("2026-12-23 11:00:00");
    case Form::Text: return textRow("1500");
    }
    return intRow(0);
}

class DamagedData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TempDir dir;
        playAMinute(dir.str() + "/played");
        played_ = new Rows(readRows(dir.str() + "/played/prefs.sqlite"));
        // the keys of fixed names a minute does not reach, with values the game may write
        for (const auto& r : storedRanges())
            if (!r.suffix && !played_->count(r.prefix)) (*played_)[r.prefix] = validValue(r);
        (*played_)["1TypeintQuillnook"] = intRow(1);
    }
    static void TearDownTestSuite() {
        delete played_;
        played_ = nullptr;
    }

    // The game's play on `start`, as the store holds it afterwards.
    Rows play(const Rows& start) {
        const std::string dataDir = dir.str() + "/run" + std::to_string(runs_++);
        writeRows(dataDir, start);
        playAMinute(dataDir);
        return readRows(dataDir + "/prefs.sqlite");
    }

    // Plays the store with `damage` set and with those keys missing, and compares.
    void expectDamageReadsAsMissing(const Rows& damage, const std::string& what) {
        SCOPED_TRACE(what);
        Rows damaged = *played_, missing = *played_;
        for (const auto& [key, row] : damage) {
            damaged[key] = row;
            missing.erase(key);
        }
        const Rows afterDamage = play(damaged);
        // the same keys missing play the same however they were damaged
        std::string missingKeys;
        for (const auto& entry : damage) missingKeys += entry.first + "\n";
        auto known = afterMissingOf_.find(missingKeys);
        if (known == afterMissingOf_.end()) known = afterMissingOf_.emplace(missingKeys, play(missing)).first;
        const Rows& afterMissing = known->second;
        for (const auto& [key, row] : afterDamage) {
            auto it = damage.find(key);
            auto same = afterMissing.find(key);
            if (it != damage.end() && row == it->second) {
                // never written again: the store still holds the damage, the game read its default
                EXPECT_TRUE(same == afterMissing.end()) << key << ": written when missing, kept damaged";
                continue;
            }
            if (same == afterMissing.end()) {
                ADD_FAILURE() << key << " = " << describe(row) << " only when damaged";
                continue;
            }
            EXPECT_TRUE(row == same->second)
                << key << " = " << describe(row) << ", when missing " << describe(same->second);
        }
        for (const auto& [key, row] : afterMissing)
            EXPECT_TRUE(afterDamage.count(key)) << key << " = " << describe(row) << " lost to the damage";
        expectEveryValueInRange(afterDamage, damage);
    }

    // Everything the game stored is a value it may write, damage it never touched apart.
    static void expectEveryValueInRange(const Rows& rows, const Rows& damage = {}) {
        for (const auto& [key, row] : rows) {
            auto d = damage.find(key);
            if (d != damage.end() && row == d->second) continue;
            const StoredRange* r = storedRangeOf(key);
            if (!r) {
                ADD_FAILURE() << key << " has no entry in the table of stored ranges";
                continue;
            }
            switch (r->form) {
            case Form::Int:
                EXPECT_EQ(row.type, SQLITE_INTEGER) << key;
                EXPECT_TRUE(double(row.i) >= r->lowest && double(row.i) <= r->highest) << key << " = " << row.i;
                break;
            case Form::Float:
                EXPECT_TRUE(row.type == SQLITE_FLOAT && row.f >= r->lowest && row.f <= r->highest)
                    << key << " = " << describe(row);
                break;
            case Form::BigNumber: {
                auto n = BigNumber::parse(row.text);
                EXPECT_TRUE(n && *n >= BigNumber(static_cast<long long>(r->lowest))) << key << " = " << describe(row);
                break;
            }
            case Form::Timestamp: EXPECT_TRUE(parseTimestamp(row.text)) << key << " = " << describe(row); break;
            case Form::Text: break;
            }
        }
    }

    // Each bad value of `bad` that is damage for `key`.
    static std::optional<Row> badFor(const Bad& bad, const std::string& key) {
        const StoredRange* r = storedRangeOf(key);
        return r ? bad.make(*r) : std::nullopt;
    }

    TempDir dir;
    int runs_ = 0;
    std::map<std::string, Rows> afterMissingOf_;
    static inline Rows* played_ = nullptr;
};

TEST_F(DamagedData, ThePlayedStoreHoldsOnlyKeysOfTheTableWithinTheirRanges) {
    expectEveryValueInRange(*played_);
}

TEST_F(DamagedData, EveryKeyDamagedAtOnceReadsAsAFreshInstall) {
    for (const Bad& bad : badValues()) {
        Rows damage;
        for (const auto& entry : *played_)
            if (auto row = badFor(bad, entry.first)) damage[entry.first] = *row;
        expectDamageReadsAsMissing(damage, std::string("every key: ") + bad.name);
    }
}

// Keys whose damage once froze or shrank the play, alone.
TEST_F(DamagedData, KeysThatOnceBrokeThePlayReadAsTheirDefaults) {
    const std::pair<const char*, const char*> cases[] = {{"GrowMax_Fernhollow", "lowest int"},
                                                         {"KEYTimerFernhollowseedtimer", "highest int"}};
    for (const auto& [key, name] : cases) {
        ASSERT_TRUE(played_->count(key)) << key << " was not stored by the played minute";
        for (const Bad& bad : badValues())
            if (bad.name == std::string(name))
                if (auto row = badFor(bad, key)) expectDamageReadsAsMissing({{key, *row}}, std::string(key) + ": " + name);
    }
}

TEST_F(DamagedData, CountsAndCurrenciesAtTheIntMaximumPlayWithoutWrapping) {
    Rows extreme = *played_;
    for (auto& [key, row] : extreme) {
        const StoredRange* r = storedRangeOf(key);
        if (r && r->form == Form::Int && r->highest == INT_MAX) row = intRow(INT_MAX);
    }
    expectEveryValueInRange(play(extreme));
}

TEST_F(DamagedData, EveryKeyAloneWithEveryBadValue) {
    const char* all = std::getenv("FH_DAMAGED_DATA_ALL");
    if (!all || std::string(all) != "1") GTEST_SKIP() << "the full sweep runs with FH_DAMAGED_DATA_ALL=1";
    for (const auto& entry : *played_)
        for (const Bad& bad : badValues())
            if (auto row = badFor(bad, entry.first))
                expectDamageReadsAsMissing({{entry.first, *row}}, entry.first + ": " + bad.name);
}

}  // namespace
}  // namespace fh::testing
