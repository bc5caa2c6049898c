// fh_economy: a patient player's days on the real scene, headless, for several seeds at
// once (one process each). Prints a line per day and seed, a min/median line a day and
// the thresholds missed; ends with status 1 unless every threshold holds for days 1-14.
// `--seed N` plays one seed and prints its own report (status 1 when a day ended stuck).
#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "economy.h"
#include "platform/child_process.h"
#include "platform/command_line.h"

namespace {

// One seed on a fresh temporary folder, removed after.
fh::economy::Figures playOne(fh::economy::Plan plan, bool quiet) {
    std::filesystem::path temp;
    if (plan.dataDir.empty()) {
        temp = std::filesystem::temp_directory_path() /
               ("fh-economy-" + std::to_string(::getpid()) + "-" + std::to_string(plan.seed));
        std::filesystem::remove_all(temp);
        std::filesystem::create_directories(temp);
        plan.dataDir = temp.string();
    }
    std::ostringstream none;
    auto figures = fh::economy::play(plan, quiet ? static_cast<std::ostream&>(none) : std::cerr);
    if (!temp.empty()) std::filesystem::remove_all(temp);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    fh::economy::Plan plan;
    bool quiet = false, figuresOnly = false;
    long long days = plan.days, seed = -1, seeds = 5;
    std::vector<fh::CommandOption> options{
        {"--days", "N", "play this many days (14)",
         [&](const std::string& v) { return fh::parseWholeNumber(v, days) && days >= 1 && days <= 60 ? std::string() : std::string("takes 1 to 60"); }},
        {"--seeds", "N", "play seeds 1 to N side by side, one process each (5)",
         [&](const std::string& v) { return fh::parseWholeNumber(v, seeds) && seeds >= 1 && seeds <= 32 ? std::string() : std::string("takes 1 to 32"); }},
        {"--seed", "N", "play this one seed and print its own report",
         [&](const std::string& v) { return fh::parseWholeNumber(v, seed) && seed >= 0 ? std::string() : std::string("takes a whole number"); }},
        {"--data-dir", "DIR", "with --seed: keep the run's saved game in DIR (a fresh temporary folder, removed after)",
         [&](const std::string& v) { plan.dataDir = v; return std::string(); }},
        {"--quiet", "", "with --seed: leave out the line per session", [&](const std::string&) { quiet = true; return std::string(); }},
        {"--figures", "", "with --seed: print the figures for the run of several seeds",
         [&](const std::string&) { figuresOnly = true; return std::string(); }},
    };
    if (std::string error = fh::parseCommandLine(options, argc, argv); !error.empty()) {
        std::cerr << "fh_economy: " << error << "\n" << fh::describeOptions(options);
        return 2;
    }
    plan.days = int(days);
    plan.program = argv[0];

    if (seed >= 0) {
        plan.seed = std::uint64_t(seed);
        auto figures = playOne(plan, quiet || figuresOnly);
        if (figuresOnly) std::cout << fh::economy::serialise(figures);
        else fh::economy::report(figures, std::cout);
        return figures.anyStuck() ? 1 : 0;
    }

    // Every seed in a process of its own: the game holds one scene per process.
    std::vector<std::unique_ptr<fh::ChildProcess>> children;
    std::vector<std::string> outputs(static_cast<std::size_t>(seeds));
    for (long long s = 1; s <= seeds; ++s) {
        auto child = std::make_unique<fh::ChildProcess>();
        std::string error;
        if (!child->start(argv[0], {"--seed", std::to_string(s), "--days", std::to_string(days), "--figures"}, error)) {
            std::cerr << "fh_economy: cannot start the run of seed " << s << ": " << error << "\n";
            return 2;
        }
        children.push_back(std::move(child));
    }
    for (bool open = true; open;) {
        open = false;
        for (std::size_t i = 0; i < children.size(); ++i) {
            while (auto line = children[i]->readLine()) outputs[i] += *line + "\n";
            if (!children[i]->outputClosed()) open = true;
        }
        if (open) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<fh::economy::Figures> runs;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        auto figures = fh::economy::deserialise(outputs[i]);
        if (!figures) {
            std::cerr << "fh_economy: the run of seed " << i + 1 << " gave no figures\n";
            return 2;
        }
        runs.push_back(*figures);
    }
    const auto verdict = fh::economy::judge(runs, std::min(14, plan.days));
    fh::economy::reportSeeds(runs, verdict, std::cout);
    return verdict.passed ? 0 : 1;
}
