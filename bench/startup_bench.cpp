// Start-up to the first presented frame: the game against a bare SDL window, both
// launched many times in the same run. Needs a display (make bench runs under Xvfb
// when DISPLAY is unset).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

int launch(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartupBareWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    for (auto _ : state)
        if (launch(FH_BARE_WINDOW, {}) != 0) state.SkipWithError("bare window failed");
}
BENCHMARK(BM_StartupBareWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupGameFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    auto dir = std::filesystem::temp_directory_path() / "fernhollow-bench-startup";
    std::filesystem::create_directories(dir);
    for (auto _ : state)
        if (launch(FH_BINARY, {"--data-dir", dir.string(), "--frames", "1"}) != 0)
            state.SkipWithError("game failed to start");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupGameFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
