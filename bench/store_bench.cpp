// Set latency of the preference store, and the gold texts of a 1,329-digit amount.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bignumber.h"
#include "core/number_text.h"
#include "platform/prefs_sqlite.h"

#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;

// Gives each benchmark a new, empty folder for its database and deletes it at the end of the
// scope. Declare it before whatever opens the file, so that the file is closed before the folder
// goes.
class TempStoreFolder {
public:
    TempStoreFolder() {
        std::string pattern = (fs::temp_directory_path() / "fernhollow-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's of `pattern` itself, which is why the string
        // must be writable. On failure the path stays empty, and the destructor then removes
        // nothing.
        path_ = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempStoreFolder() {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    std::string file() const { return path_ + "/prefs.sqlite"; }

private:
    std::string path_;
};

// Times every single call and reports the median, p99 and maximum in microseconds.
template <class Once>
void timeEach(benchmark::State& state, Once once) {
    std::vector<double> micros;
    // Room for all samples at once, so the vector does not grow and move its contents between
    // timed calls.
    micros.reserve(std::size_t(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        once(i++);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // Picks a sample by rank without interpolating: of 5000 sorted samples the median is number
    // 2500 and the p99 number 4950, counted from 0. The cap keeps a q near 1 inside the vector.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * double(micros.size())))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// Runs `setOnce` against a store in a new folder. Opening the store is not timed, and the store,
// declared second, is destroyed before its folder.
template <class SetOnce>
void timeSets(benchmark::State& state, SetOnce setOnce) {
    TempStoreFolder folder;
    fh::SqlitePrefs store(folder.file());
    timeEach(state, [&](int i) { setOnce(store, i); });
}

// The yardstick for a set: one bound upsert on a bare connection with the store's
// journal settings, nothing around it.
void BM_RawSqliteUpsert(benchmark::State& state) {
    TempStoreFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open(folder.file().c_str(), &db);
    // The table must exist before the insert below is prepared, since SQLite checks the names in a
    // statement when it compiles it.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* set = nullptr;
    // Compiled once and reused, so a sample holds only bind, step and reset.
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &set, nullptr);
    timeEach(state, [&](int i) {
        // SQLITE_STATIC promises that the text outlives its use, which holds for a literal, so
        // SQLite makes no copy.
        sqlite3_bind_text(set, 1, "DiaCount_Fernhollow", -1, SQLITE_STATIC);
        sqlite3_bind_int(set, 2, i);
        if (sqlite3_step(set) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        // A statement that has been stepped takes new bindings only after a reset.
        sqlite3_reset(set);
    });
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(set);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_StoreSetInt(benchmark::State& state) {
    // The same key and the same number of sets as the raw upsert, so the difference between the
    // two is what the store adds.
    timeSets(state, [](fh::SqlitePrefs& s, int i) { s.setInt("DiaCount_Fernhollow", i); });
}
BENCHMARK(BM_StoreSetInt)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_StoreSetIntManyKeys(benchmark::State& state) {
    // A new value each time: a set that changes nothing writes nothing.
    timeSets(state, [](fh::SqlitePrefs& s, int i) { s.setInt("Entry" + std::to_string(i % 300) + "Fernhollow_level", i); });
}
// 5000 sets go round the 300 keys 16 times and then reach 200 of them once more; the samples
// include building the key's name.
BENCHMARK(BM_StoreSetIntManyKeys)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// Repeats the digits 1 to 9, so the number has no leading zero and keeps its full length; it ends
// in 6.
std::string digits1329() {
    std::string s;
    for (int i = 0; i < 1329; ++i) s += char('1' + i % 9);
    return s;
}

void BM_StoreSetGold1329Digits(benchmark::State& state) {
    const fh::BigNumber gold(digits1329());
    // Adding i makes each text differ from the one before. The addition and the conversion to text
    // are inside the sample, along with the set.
    timeSets(state, [&](fh::SqlitePrefs& s, int i) { s.setString("GoldFernhollow", (gold + fh::BigNumber(i)).toString()); });
}
BENCHMARK(BM_StoreSetGold1329Digits)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    TempStoreFolder folder;
    fh::SqlitePrefs store(folder.file());
    store.setInt("DiaCount_Fernhollow", 5);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("DiaCount_Fernhollow", 5));
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

// A price label: the stored text, parsed, shortened.
void BM_ChangeMoney1329Digits(benchmark::State& state) {
    const fh::BigNumber gold(digits1329());
    // toString is called in every iteration, so the time covers writing out the 1,329 digits as
    // well as shortening them.
    for (auto _ : state) benchmark::DoNotOptimize(fh::changeMoney(gold.toString()));
}
BENCHMARK(BM_ChangeMoney1329Digits)->Unit(benchmark::kMicrosecond);

// One reward credit: parse the stored gold, add, write it back as text.
void BM_GoldParseAddText1329Digits(benchmark::State& state) {
    const std::string text = digits1329();
    const fh::BigNumber reward(12345);
    for (auto _ : state) {
        // The result is dereferenced unchecked, which relies on `text` being nothing but digits.
        auto gold = fh::BigNumber::parse(text);
        benchmark::DoNotOptimize((*gold + reward).toString());
    }
}
BENCHMARK(BM_GoldParseAddText1329Digits)->Unit(benchmark::kMicrosecond);

void BM_ToStringKR(benchmark::State& state) {
    // Twenty nines are more than 64 bits can hold, so the number is given as text.
    const fh::BigNumber n(std::string("99999999999999999999"));
    for (auto _ : state) benchmark::DoNotOptimize(fh::toStringKR(n));
}
BENCHMARK(BM_ToStringKR);

}  // namespace
