// The command lines of the game and of its time server, as a new player meets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/binary_run.h"

namespace fh {
namespace {

// Each row describes one run of a program and what it must answer. AnswersAsItsUsageSays starts
// the program in a fresh folder, compares the exit status, then looks for each listed piece of
// text in stdout and stderr. The pieces are searched for separately, so their order and layout in
// the output are free. A new case is just another row in the table at the end.
struct CommandCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;  // "{dir}" stands for the test's folder
    int status;
    std::vector<std::string> outHas;  // with an exit status of 2, stdout stays empty
    std::vector<std::string> errHas;
    // Empty means "not compared", so a row can't use it to demand an empty stdout; the status 2
    // branch does that. It isn't passed through fill(), so "{dir}" would stay as written here.
    std::string outIs = "";  // the whole of stdout, where it is known
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {
protected:
    // Replaces each "{dir}" in the text; 5 is the length of that mark. The search starts again
    // from the front after a replacement, so the folder's own path must not contain "{dir}" or the
    // loop would never end.
    std::string fill(const std::string& text) const {
        std::string out = text;
        for (auto at = out.find("{dir}"); at != std::string::npos; at = out.find("{dir}"))
            out.replace(at, 5, dir.str());
        return out;
    }
    // GoogleTest builds a new fixture for each row, so each case has its own TempDir object.
    testing::TempDir dir;
};

TEST_P(CommandLineTest, AnswersAsItsUsageSays) {
    const CommandCase& c = GetParam();
    // The program goes first, as argv[0], and the row's arguments follow it.
    std::vector<std::string> args{c.program};
    for (const auto& a : c.args) args.push_back(fill(a));
    // The folders the usage names follow the environment it says it reads.
    const auto r = testing::spawnGame(dir, args,
                                      {"XDG_DATA_HOME=" + dir.str() + "/xdg-data",
                                       "XDG_CACHE_HOME=" + dir.str() + "/xdg-cache", "FERNHOLLOW_CACHE_DIR"});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // The expected pieces are filled in as the arguments were, so "{dir}/saves\n" matches the
    // folder this run was given. The newline at its end matters: without it, the line with
    // "{dir}/saves/window.json" could satisfy a check meant for the folder alone.
    for (const auto& text : c.outHas) EXPECT_NE(r.out.find(fill(text)), std::string::npos) << text << " in\n" << r.out;
    for (const auto& text : c.errHas) EXPECT_NE(r.err.find(fill(text)), std::string::npos) << text << " in\n" << r.err;
    if (!c.outIs.empty()) {
        EXPECT_EQ(r.out, c.outIs);
    }
    // Status 2 is a command line the program refuses. Such rows leave outHas empty, and these two
    // checks hold for them all without being repeated in the table.
    if (c.status == 2) {
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("--help"), std::string::npos) << "an error points to the help: " << r.err;
    }
}

const std::vector<std::string> kEveryGameOption{
    "--data-dir DIR", "--lang en|ko", "--time-server URL", "--seed N",  "--size WxH",      "--headless",
    "--script FILE",  "--frames N",   "--screenshot FILE.png",          "--resources DIR", "--components",
    "--help",         "--version"};

// Takes the first list by value, so kEveryGameOption itself stays unchanged. For the Help row it
// joins 13 options and 11 other pieces into 24.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The last argument turns a row's name into the test's name, so names must be unique and made of
// letters and digits, as in Cases/CommandLineTest.AnswersAsItsUsageSays/BadSize. The rows use both
// spellings of a value, "--size 100" and "--size=8x8". 65536 is the first number above the 16-bit
// port range.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandCase{"Help", FH_BINARY, {"--help"}, 0,
                    with(kEveryGameOption,
                         {"usage: fernhollow", "{dir}/xdg-data/fernhollow\n", "{dir}/xdg-data/fernhollow/window.json",
                          "{dir}/xdg-cache/fernhollow/rasters\n", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                          "FERNHOLLOW_CACHE_DIR", "FERNHOLLOW_RESOURCES", "LANG", "LC_ALL", "SDL_AUDIODRIVER"}),
                    {}},
        CommandCase{"HelpNamesTheFoldersOfThisRun", FH_BINARY, {"--data-dir", "{dir}/saves", "--headless", "--help"}, 0,
                    {"{dir}/saves\n", "{dir}/saves/window.json", "a headless run keeps one only where FERNHOLLOW_CACHE_DIR"},
                    {}},
        CommandCase{"Version", FH_BINARY, {"--version"}, 0, {}, {}, "fernhollow " FH_VERSION "\n"},
        CommandCase{"UnknownOption", FH_BINARY, {"--fullscreen"}, 2, {}, {"unknown option --fullscreen"}},
        CommandCase{"UnknownArgument", FH_BINARY, {"save.sqlite"}, 2, {}, {"unknown option save.sqlite"}},
        CommandCase{"BadLanguage", FH_BINARY, {"--lang", "de"}, 2, {}, {"--lang takes en or ko, not 'de'"}},
        CommandCase{"BadSize", FH_BINARY, {"--size", "100"}, 2, {}, {"--size takes WxH", "'100'"}},
        CommandCase{"TinySize", FH_BINARY, {"--size=8x8"}, 2, {}, {"--size takes WxH", "'8x8'"}},
        CommandCase{"NegativeSeed", FH_BINARY, {"--seed", "-1"}, 2, {}, {"--seed", "'-1'"}},
        CommandCase{"FramesInWords", FH_BINARY, {"--frames", "many"}, 2, {}, {"--frames", "'many'"}},
        CommandCase{"TimeServerNotHttp", FH_BINARY, {"--time-server", "ftp://example.org"}, 2, {},
                    {"--time-server", "'ftp://example.org'"}},
        CommandCase{"MissingValue", FH_BINARY, {"--headless", "--data-dir"}, 2, {}, {"--data-dir needs a value"}},
        CommandCase{"SwitchWithAValue", FH_BINARY, {"--headless=yes"}, 2, {}, {"--headless takes no value"}},
        CommandCase{"ServerHelp", FH_TIME_SERVER, {"--help"}, 0,
                    {"usage: fernhollow-time", "/Load_Time.php", "yyyy-MM-dd HH:mm:ss", "--bind ADDR", "--port N",
                     "127.0.0.1", "--help", "--version"},
                    {}},
        CommandCase{"ServerVersion", FH_TIME_SERVER, {"--version"}, 0, {}, {}, "fernhollow-time " FH_VERSION "\n"},
        CommandCase{"ServerUnknownOption", FH_TIME_SERVER, {"--host", "x"}, 2, {}, {"unknown option --host"}},
        CommandCase{"ServerPortTooHigh", FH_TIME_SERVER, {"--port", "65536"}, 2, {}, {"--port", "'65536'"}},
        CommandCase{"ServerPortInWords", FH_TIME_SERVER, {"--port=http"}, 2, {}, {"--port", "'http'"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace fh
