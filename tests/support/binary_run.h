#pragma once
// Runs the real game binary headless on a scenario script, as a bug report would.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scene_fixture.h"

extern char** environ;

namespace fh::testing {

struct BinaryRun {
    int status = -1;  // -1 when the game did not end normally
    std::string out, err;
};

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// This process's environment with `changes` ("NAME=value" sets, "NAME" alone removes).
inline std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        for (const auto& c : changes) changed = changed || nameOf(c) == nameOf(entry);
        if (!changed) env.push_back(entry);
    }
    for (const auto& c : changes)
        if (c.find('=') != std::string::npos) env.push_back(c);
    return env;
}

// A program started in the background, its output caught in files of `dir`.
struct LaunchedGame {
    pid_t pid = -1;
    std::string outFile, errFile;
};

// Starts any command line (args[0] is the program, looked up on PATH when it has no
// slash) without waiting for it; `envChanges` as changedEnvironment takes them. `name`
// tells apart the output files of programs that run side by side.
inline LaunchedGame launchGame(const TempDir& dir, std::vector<std::string> args,
                               const std::vector<std::string>& envChanges = {}, const std::string& name = "") {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = changedEnvironment(envChanges);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    LaunchedGame g{-1, dir.str() + "/" + name + "out.txt", dir.str() + "/" + name + "err.txt"};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, g.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, g.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0].c_str(), &fa, nullptr, argv.data(), envp.data()) == 0) g.pid = pid;
    posix_spawn_file_actions_destroy(&fa);
    return g;
}

// Waits for a launched program to end.
inline BinaryRun waitForGame(const LaunchedGame& g) {
    BinaryRun r;
    if (g.pid > 0) {
        int st = 0;
        waitpid(g.pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    r.out = fileText(g.outFile);
    r.err = fileText(g.errFile);
    return r;
}

// Any command line of the binary (args[0] is the program), output caught in `dir`;
// `envChanges` as changedEnvironment takes them.
inline BinaryRun spawnGame(const TempDir& dir, std::vector<std::string> args,
                           const std::vector<std::string>& envChanges = {}) {
    return waitForGame(launchGame(dir, std::move(args), envChanges));
}

// `fernhollow --headless --data-dir DIR/data --seed SEED --script ...` plus `extra`;
// with no `--time-server` in `extra`, one where nothing listens.
inline BinaryRun runScript(const TempDir& dir, const std::string& script, std::vector<std::string> extra = {},
                           int seed = 3) {
    std::string scriptFile = dir.str() + "/script.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args{FH_BINARY, "--headless", "--data-dir", dir.str() + "/data", "--seed",
                                  std::to_string(seed), "--script", scriptFile};
    if (std::find(extra.begin(), extra.end(), "--time-server") == extra.end())
        extra.insert(extra.end(), {"--time-server", kNoTimeServer});
    args.insert(args.end(), extra.begin(), extra.end());
    return spawnGame(dir, std::move(args));
}

}  // namespace fh::testing
