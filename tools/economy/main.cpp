// fh_economy: a week of a patient player on the real scene, headless. Prints the play
// time to the milestones and the currencies at the end of each day; ends with status 1
// when a day ended stuck.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "economy.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    fh::economy::Plan plan;
    bool quiet = false;
    // Parsed as long long so the range checks in the handlers run before the casts below: --days
    // 4294967297 is refused instead of wrapping to 1.
    long long days = plan.days, seed = 1;
    // The handlers write straight into the locals above through references; an empty string
    // accepts the value, any other text is the error shown to the user.
    std::vector<fh::CommandOption> options{
        {"--days", "N", "play this many days (7)",
         [&](const std::string& v) { return fh::parseWholeNumber(v, days) && days >= 1 && days <= 60 ? std::string() : std::string("takes 1 to 60"); }},
        {"--seed", "N", "seed the game's random draws (1)",
         [&](const std::string& v) { return fh::parseWholeNumber(v, seed) && seed >= 0 ? std::string() : std::string("takes a whole number"); }},
        {"--data-dir", "DIR", "keep the run's saved game in DIR (a fresh temporary folder, removed after)",
         [&](const std::string& v) { plan.dataDir = v; return std::string(); }},
        {"--quiet", "", "leave out the line per session", [&](const std::string&) { quiet = true; return std::string(); }},
    };
    // Status 2 keeps a bad command line apart from a stuck day's 1, and nothing has been created
    // on disk yet.
    if (std::string error = fh::parseCommandLine(options, argc, argv); !error.empty()) {
        std::cerr << "fh_economy: " << error << "\n" << fh::describeOptions(options);
        return 2;
    }
    plan.days = int(days);
    plan.seed = std::uint64_t(seed);
    plan.program = argv[0];
    std::filesystem::path temp;
    // temp stays empty when the user names a folder, and the cleanup at the end relies on that to
    // leave the user's folder alone.
    if (plan.dataDir.empty()) {
        temp = std::filesystem::temp_directory_path() / ("fh-economy-" + std::to_string(::getpid()));
        // Process ids get reused, so an interrupted run's leftover save could sit here and spoil
        // the new install.
        std::filesystem::remove_all(temp);
        std::filesystem::create_directories(temp);
        plan.dataDir = temp.string();
    }
    std::ostringstream none;
    auto figures = fh::economy::play(plan, quiet ? static_cast<std::ostream&>(none) : std::cout);
    fh::economy::report(figures, std::cout);
    if (!temp.empty()) std::filesystem::remove_all(temp);
    return figures.anyStuck() ? 1 : 0;
}
