/*
 * Kills the game at random moments of a scripted session and checks what its store still holds.
 * runTrials plays the script from sessionScript once unkilled to time it; then each trial launches
 * the game, kills it, passes the files left behind to integrityProblems, lostSets and
 * disagreements, and starts the game again on the same data. The checks share no state: each opens
 * the store through its own StoreFile and returns its findings as text, an empty list meaning
 * none. The killed process must be waited for before the store is read, and the checks must come
 * before the restart, which may change the store.
 */
#include "tools/crash/crash_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program; launch copies the list for the child.
extern char** environ;

namespace fh::crash {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFile = "prefs.sqlite";
constexpr const char* kNoTimeServer = "http://127.0.0.1:9";
// Index k pairs a book kind with its garden letter in disagreements, so both arrays must keep the
// same order, and the loops there count to 4.
const char* const kBookKinds[] = {"Flower", "Leaf", "Cactus", "Rare"};
const char* const kGardenLetters[] = {"F", "L", "C", "R"};

// ---- reading the store file as it lies, apart from the game's own code ---------------

struct Row {
    std::string kind;   // int, float, text, or what else the file holds
    std::string value;  // as the store log writes it
};

// Errors stick: the first failure stays in error_ and later queries return nothing at once. An
// empty result therefore means an empty store only while error() is empty, so callers check it
// after reading.
class StoreFile {
public:
    explicit StoreFile(const std::string& path) {
        if (!fs::exists(path)) {
            error_ = "no store file";
            return;
        }
        // Without the create flag a missing file is not made. Write access lets SQLite recover
        // from a journal that a killed process left behind. A failed open can still hand out a
        // handle, so the destructor closes it in either case; closing null does nothing.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            error_ = std::string("cannot open: ") + sqlite3_errmsg(db_);
        }
    }
    ~StoreFile() { sqlite3_close(db_); }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    const std::string& error() const { return error_; }

    // Every row of one query's first column, as text.
    std::vector<std::string> column(const char* sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        if (!error_.empty()) return out;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return out;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(st, 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        // The loop ends on any code other than a row, so damage met halfway through becomes an
        // error here, while the rows read before it are still returned.
        if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return out;
    }

    // A kill during the very first start can leave a file without the table yet: a
    // store that holds nothing.
    std::map<std::string, Row> rows() {
        std::map<std::string, Row> out;
        sqlite3_stmt* st = nullptr;
        if (!error_.empty()) return out;
        auto tables = column("SELECT name FROM sqlite_master WHERE type = 'table'");
        if (error_.empty() && tables.empty()) return out;
        // Reached only when the file has some table; if prefs is not among them, preparing fails
        // and that counts as an error, not as an empty store.
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return out;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // Pointer and length are used together so that a key with a zero byte inside stays
            // whole. The pointer is fetched first because fetching it may convert the value and so
            // change its length.
            const auto* key = static_cast<const char*>(sqlite3_column_blob(st, 0));
            std::string name(key ? key : "", std::size_t(sqlite3_column_bytes(st, 0)));
            out[name] = rowOf(st);
        }
        if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return out;
    }

private:
    // The kind number and SQLite's own storage type must agree. Any other pair gives a row whose
    // kind names both and whose value is empty, so the checks take it for neither an int nor a
    // text.
    static Row rowOf(sqlite3_stmt* st) {
        const int kind = sqlite3_column_int(st, 1);
        const int type = sqlite3_column_type(st, 2);
        if (kind == 0 && type == SQLITE_INTEGER) return {"int", std::to_string(sqlite3_column_int64(st, 2))};
        // SQLite stores a NaN as NULL, so a null under the float kind is read back as nan.
        if (kind == 1 && type == SQLITE_NULL) return {"float", "nan"};
        if (kind == 1 && type == SQLITE_FLOAT) {
            char text[64];
            // Narrowed to float first, then printed with nine significant digits, which is enough
            // to tell any two floats apart: 0.1 gives 0.100000001. lostSets compares values as
            // strings, so changing this format would turn kept floats into lost ones.
            std::snprintf(text, sizeof text, "%.9g", double(float(sqlite3_column_double(st, 2))));
            return {"float", text};
        }
        if (kind == 2 && type == SQLITE_TEXT) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 2));
            return {"text", std::string(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(st, 2)))};
        }
        return {"kind " + std::to_string(kind) + " type " + std::to_string(type), ""};
    }

    sqlite3* db_ = nullptr;
    std::string error_;
};

// One pass, with the escaped character consumed together with its backslash: two backslashes and a
// t give one backslash and a t, not a tab. A lone backslash at the very end stays as it is.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    }
    return out;
}

// Returns at least one piece: an empty text gives one empty piece, and "a,,b" gives "a", "" and
// "b". Empty pieces are kept so that callers can count fields.
std::vector<std::string> splitAt(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

std::optional<int> whole(const std::string& text) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        // std::stoi stops at the first character it cannot use, so "12x" reads 2 of 3 characters
        // and is refused. An empty text or 2147483648 throws and also ends as no value.
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// ---- running the game ---------------------------------------------------------------

struct Child {
    pid_t pid = -1;
};

// Returns without waiting; the child's output goes to name.out and name.err in the folder, which
// must exist already. The first argument must be a path, since posix_spawn does not search PATH.
Child launch(const std::vector<std::string>& args, const std::string& folder, const std::string& name,
             const std::vector<std::string>& env) {
    std::vector<std::string> envCopy;
    for (char** e = environ; *e; ++e) envCopy.emplace_back(*e);
    envCopy.insert(envCopy.end(), env.begin(), env.end());
    std::vector<char*> envp, argv;
    // Pointers are taken only once all the strings are in place, because a growing vector could
    // move them. Both pointer arrays must end in null.
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (auto& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = folder + "/" + name + ".out", err = folder + "/" + name + ".err";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child c;
    // The pid is unspecified after a failed spawn, so it is set back to -1, which waitFor and
    // runTrials treat as no child.
    if (posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return c;
}

// The exit status, or -1 for a child that did not exit by itself (killed, or none).
int waitFor(Child c) {
    if (c.pid <= 0) return -1;
    int st = 0;
    // A signal arriving here can interrupt the wait while the child still runs, so only that error
    // is retried.
    while (waitpid(c.pid, &st, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::vector<std::string> gameArgs(const Options& o, const std::string& data, std::uint64_t seed) {
    return {o.game, "--headless", "--data-dir", data, "--seed", std::to_string(seed), "--time-server", kNoTimeServer,
            "--lang", "en"};
}

// Lines are joined with " / " to fit a one-line note. A missing or empty file gives an empty
// string.
std::string firstLines(const std::string& file, int count) {
    std::ifstream in(file);
    std::string line, out;
    for (int i = 0; i < count && std::getline(in, line); ++i) out += (out.empty() ? "" : " / ") + line;
    return out;
}

}  // namespace

// ---- the checks -----------------------------------------------------------------------

Problems integrityProblems(const std::string& storeFile) {
    StoreFile file(storeFile);
    auto verdict = file.column("PRAGMA integrity_check");
    if (file.error().empty()) file.rows();
    if (!file.error().empty()) return {"the store cannot be read: " + file.error()};
    // SQLite answers a sound file with the single row "ok", and otherwise with a row for each
    // finding.
    if (verdict.size() == 1 && verdict[0] == "ok") return {};
    Problems out;
    for (const auto& line : verdict) out.push_back("integrity: " + line);
    return out;
}

// A key must hold its last acknowledged value or that of a later try, since the kill can fall
// between a write and its "done" line. With tries 1, 2 and 3 on a key and 2 the last one done, the
// values of 2 and 3 pass, and a differing value of 1 is a loss. The checked pointer may be null;
// otherwise it receives the number of keys with an acknowledged set, unless the store cannot be
// read.
Problems lostSets(const std::string& storeFile, const std::string& logFile, int* checked) {
    struct Tried {
        long long seq;
        std::string key;
        Row value;
    };
    std::map<long long, Tried> tries;
    std::map<std::string, Row> lastDone;
    std::map<std::string, std::vector<Tried>> triedSince;  // per key, tries not yet done

    std::ifstream in(logFile, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // a last line cut by the kill
        // Splitting comes before unescaping, so a tab inside a key or value, still escaped here,
        // is not taken for a separator.
        const auto f = splitAt(text.substr(start, end - start), '\t');
        start = end + 1;
        if (f.size() == 5 && f[0] == "try") {
            Tried t{std::stoll(f[1]), unescaped(f[3]), {f[2], unescaped(f[4])}};
            tries[t.seq] = t;
            triedSince[t.key].push_back(t);
        } else if (f.size() == 2 && f[0] == "done") {
            auto it = tries.find(std::stoll(f[1]));
            if (it == tries.end()) continue;
            const Tried& t = it->second;
            lastDone[t.key] = t.value;
            auto& pending = triedSince[t.key];
            std::erase_if(pending, [&](const Tried& p) { return p.seq <= t.seq; });
        }
    }

    // no file at all holds nothing, so then every acknowledged set is lost
    std::map<std::string, Row> rows;
    if (fs::exists(storeFile)) {
        StoreFile file(storeFile);
        rows = file.rows();
        if (!file.error().empty()) return {"the store cannot be read: " + file.error()};
    }
    Problems out;
    if (checked) *checked = int(lastDone.size());
    for (const auto& [key, done] : lastDone) {
        auto it = rows.find(key);
        auto same = [&](const Row& r) { return it != rows.end() && it->second.kind == r.kind && it->second.value == r.value; };
        if (same(done)) continue;
        bool later = false;
        for (const auto& t : triedSince[key]) later = later || same(t.value);
        if (later) continue;
        out.push_back("lost: " + key + " was " + done.kind + " '" + done.value + "', the store holds " +
                      (it == rows.end() ? std::string("nothing") : it->second.kind + " '" + it->second.value + "'"));
    }
    return out;
}

Problems disagreements(const std::string& storeFile) {
    StoreFile file(storeFile);
    auto rows = file.rows();
    if (!file.error().empty()) return {"the store cannot be read: " + file.error()};
    auto intOf = [&](const std::string& key) -> std::optional<int> {
        auto it = rows.find(key);
        // A key that was never stored counts as 0, so a fresh store agrees with itself. A wrong
        // kind or a number too large for int gives no value, which the callers report.
        if (it == rows.end()) return 0;
        if (it->second.kind != "int") return std::nullopt;
        return whole(it->second.value);
    };
    Problems out;
    // owned entries by kind: "<Kind>_<number>Fernhollow_isPurchased" = 1
    std::map<std::string, std::multiset<int>> owned;
    const std::string flag = "Fernhollow_isPurchased";
    for (const auto& [key, row] : rows) {
        // The first test also skips a key that is nothing but the suffix, which would leave no
        // name to read.
        if (key.size() <= flag.size() || key.compare(key.size() - flag.size(), flag.size(), flag) != 0) continue;
        if (row.kind != "int" || row.value != "1") continue;
        // "Flower_3Fernhollow_isPurchased" leaves "Flower_3", which puts number 3 under "Flower".
        // The last underscore is the one that splits, so a kind may contain others.
        const std::string name = key.substr(0, key.size() - flag.size());
        const auto underscore = name.rfind('_');
        auto number = underscore == std::string::npos ? std::nullopt : whole(name.substr(underscore + 1));
        if (!number) {
            out.push_back("an owned mark of no book entry: " + key);
            continue;
        }
        owned[name.substr(0, underscore)].insert(*number);
    }
    for (int k = 0; k < 4; ++k) {
        const std::string kind = kBookKinds[k];
        auto counter = intOf(kind + "Current_Fernhollow");
        if (!counter) {
            out.push_back("the " + kind + " counter cannot be read");
            continue;
        }
        if (*counter != int(owned[kind].size()))
            out.push_back("the " + kind + " counter says " + std::to_string(*counter) + ", the book owns " +
                          std::to_string(owned[kind].size()));
    }
    // the garden: the layout's entries are the owned plants, and its count theirs
    auto layoutRow = rows.find("TileListFernhollow");
    std::string layout = layoutRow == rows.end() ? "" : layoutRow->second.value;
    if (layoutRow != rows.end() && layoutRow->second.kind != "text") out.push_back("the garden layout is not a text");
    std::map<std::string, std::multiset<int>> planted;
    int entries = 0;
    // splitAt would give one empty piece for an empty layout, which would then count as a damaged
    // entry.
    if (!layout.empty()) {
        for (const auto& entry : splitAt(layout, ',')) {
            // Counted before the entry is parsed, so a damaged one still takes part in the
            // comparison with the stored count.
            ++entries;
            auto fields = splitAt(entry, '.');
            auto number = fields.size() == 4 ? whole(fields[2]) : std::nullopt;
            if (!number) {
                out.push_back("a damaged garden entry: " + entry);
                continue;
            }
            // An entry needs four fields: one ending in ".12.F" adds number 12 under "F". The
            // first two fields are not checked.
            planted[fields[3]].insert(*number);
        }
    }
    auto count = intOf("ObjChildCountFernhollow");
    if (!count || *count != entries)
        out.push_back("the garden count says " + (count ? std::to_string(*count) : std::string("nothing readable")) +
                      ", its layout holds " + std::to_string(entries));
    // Comparing multisets takes in the numbers and how often each occurs: planted {3, 3} differs
    // from owned {3}, and {3} differs from {4} although the totals match.
    for (int k = 0; k < 4; ++k)
        if (planted[kGardenLetters[k]] != owned[kBookKinds[k]])
            out.push_back(std::string("the garden's ") + kBookKinds[k] + " plants differ from the book's: " +
                          std::to_string(planted[kGardenLetters[k]].size()) + " planted, " +
                          std::to_string(owned[kBookKinds[k]].size()) + " owned");
    return out;
}

std::string sessionScript(int rounds) {
    std::string s =
        "wait 2.5\n"
        "press DailyRewardCtrl.RewardBtn\n"
        "press /Canvas/DailyRewardPanel/Card/OK\n"
        "press DailyRewardCtrl.CloseBtn\n"
        "set pref PearlCount_Fernhollow int 1000000\n"
        "set pref DiaCount_Fernhollow int 1000000\n";
    // Even rounds end in a restart and odd ones in an absence, so at least two rounds are needed
    // to cover both. With 0 rounds only the opening steps remain.
    for (int i = 0; i < rounds; ++i) {
        s += "# round " + std::to_string(i) +
             ": a draw, a plant from the pot, then the game closes\n"
             "press /Canvas/BottomBar/Tab3\n"
             "press DrawCollectionCtrl.BtnList[0]\n"
             "wait 1.6\n"
             "press /Canvas/DrawPlantsPanel/Card/Close\n"
             "set pref GrowCurrent_Fernhollow int 100000\n"
             "press PlantsGrowCtrl.MainPot\n"
             "wait 0.1\n";
        // an absence credits the refill counters, the seeds and the energy; under ten
        // minutes, so no welcome-back summary stands before the next round's presses
        s += i % 2 ? "away 599\n" : "restart\n";
        s += "wait 2.5\npress DailyRewardCtrl.CloseBtn\n";
    }
    return s;
}

// Apart from the acknowledged keys, these figures count trials, not findings: a trial with three
// lost keys adds 1 to lost, and the same trial may also count under disagreements.
std::string Summary::figures() const {
    return std::to_string(trials) + " trials, " + std::to_string(corrupt) + " corrupt, " + std::to_string(lost) +
           " lost, " + std::to_string(disagreements) + " disagreements, " + std::to_string(failedStarts) +
           " failed starts (" + std::to_string(killedMidway) + " killed midway, " + std::to_string(checkedKeys) +
           " acknowledged keys checked)";
}

Summary runTrials(const Options& o, std::ostream& progress) {
    fs::create_directories(o.workDir);
    const std::string script = o.workDir + "/session.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before a game is launched to read it.
    std::ofstream(script) << sessionScript(o.rounds);
    auto sessionArgs = [&](const std::string& folder, std::uint64_t seed) {
        auto args = gameArgs(o, folder + "/data", seed);
        args.insert(args.end(), {"--script", script});
        return args;
    };

    // The whole session once, unkilled: it must run to its end, and its length sets
    // the span the kills fall in.
    const std::string whole = o.workDir + "/whole";
    fs::remove_all(whole);
    fs::create_directories(whole);
    const auto began = std::chrono::steady_clock::now();
    const int status = waitFor(launch(sessionArgs(whole, o.seed), whole, "session", {}));
    const double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Thrown before any trial, because kills timed against a failed session would prove nothing.
    // The folder is left in place in this case, with the output files the message quotes.
    if (status != 0)
        throw std::runtime_error("the session does not run to its end (status " + std::to_string(status) +
                                 "): " + firstLines(whole + "/session.err", 3) + " " + firstLines(whole + "/session.out", 3));
    fs::remove_all(whole);

    // One generator gives each trial its seed and then its kill moment. The same options therefore
    // repeat the game seeds, but the moments scale with the measured span and so shift from run to
    // run.
    std::mt19937_64 random(o.seed);
    Summary sum;
    for (int trial = 0; trial < o.trials; ++trial) {
        const std::string folder = o.workDir + "/trial-" + std::to_string(trial);
        fs::remove_all(folder);
        fs::create_directories(folder + "/data");
        const std::string log = folder + "/store.log";
        const std::uint64_t seed = random() % 1000000000;
        const double killAt = std::uniform_real_distribution<double>(0, span)(random);

        Child child = launch(sessionArgs(folder, seed), folder, "session", {"FERNHOLLOW_STORE_LOG=" + log});
        std::this_thread::sleep_for(std::chrono::duration<double>(killAt));
        // With WNOHANG, 0 means that the child is still running. A child that has already ended is
        // reaped by this call, so the kill below is never sent to a pid the system may have given
        // away.
        const bool midway = child.pid > 0 && waitpid(child.pid, nullptr, WNOHANG) == 0;
        // SIGKILL cannot be caught, so the game gets no chance to save or close its store.
        if (midway) kill(child.pid, SIGKILL);
        // The signal only requests the end; waiting makes sure that the process is gone before its
        // files are read. The status is of no use here.
        waitFor(child);

        const std::string store = folder + "/data/" + kStoreFile;
        // A kill can come before the store is created, so a missing file is not corrupt. lostSets
        // still runs then and reports each acknowledged key as lost.
        Problems corrupt = fs::exists(store) ? integrityProblems(store) : Problems{};
        int checked = 0;
        // A corrupt store skips this check and the next, which would only report the same damage
        // again; its keys add nothing to the checked total.
        Problems lost = corrupt.empty() ? lostSets(store, log, &checked) : Problems{};
        sum.checkedKeys += checked;
        Problems disagree = corrupt.empty() && fs::exists(store) ? disagreements(store) : Problems{};
        // This last run uses the trial's own data folder, so it has to follow the checks. It takes
        // place even when they found problems, and any status but 0 counts as a failed start.
        auto startArgs = gameArgs(o, folder + "/data", seed);
        startArgs.insert(startArgs.end(), {"--frames", "5"});
        const int started = waitFor(launch(startArgs, folder, "start", {}));

        sum.trials += 1;
        sum.killedMidway += midway ? 1 : 0;
        sum.corrupt += corrupt.empty() ? 0 : 1;
        sum.lost += lost.empty() ? 0 : 1;
        sum.disagreements += disagree.empty() ? 0 : 1;
        sum.failedStarts += started == 0 ? 0 : 1;
        Problems all = corrupt;
        all.insert(all.end(), lost.begin(), lost.end());
        all.insert(all.end(), disagree.begin(), disagree.end());
        if (started != 0)
            all.push_back("the game did not start on the store (status " + std::to_string(started) +
                          "): " + firstLines(folder + "/start.err", 3));
        if (all.empty()) {
            fs::remove_all(folder);
            continue;
        }
        std::string note = "trial " + std::to_string(trial) + " (seed " + std::to_string(seed) + ", killed after " +
                           std::to_string(int(std::lround(killAt * 1000))) + " ms): ";
        for (std::size_t i = 0; i < all.size(); ++i) note += (i ? "; " : "") + all[i];
        sum.notes.push_back(note);
        // The note is written out as soon as its trial ends as well as collected, so findings can
        // be seen before the remaining trials are done.
        progress << note << (o.keepBad ? " [kept in " + folder + "]" : std::string()) << "\n";
        if (!o.keepBad) fs::remove_all(folder);
    }
    return sum;
}

}  // namespace fh::crash
