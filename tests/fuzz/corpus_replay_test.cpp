// Every fuzz target's seed corpus, replayed as an ordinary test: each input runs the
// target once, so a corpus file that once found a fault keeps it mended.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace fh::testing {
namespace {

class FuzzCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzCorpus, EveryInputRunsWithoutAFault) {
    const std::string name = GetParam();
    const auto target = fuzz::findTarget(name);
    ASSERT_NE(target, nullptr) << "no fuzz target " << name << " is linked in";
    const std::filesystem::path dir = std::filesystem::path(FH_FUZZ_CORPUS) / name;
    std::vector<std::filesystem::path> inputs;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) inputs.push_back(e.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "no seed inputs in " << dir;
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.string());
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzCorpus,
                         ::testing::Values("layout", "csv", "bignumber", "timestamp", "scene", "scenario"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace fh::testing
