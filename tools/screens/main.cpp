// fh_screen_compare: two screenshots of the game, pixel by pixel. Passes (status 0)
// when few enough pixels differ and no 8x8 region differs wholly; 1 when not; 2 when
// a picture cannot be read or the two are of different sizes.
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/command_line.h"
#include "tools/screens/screen_compare.h"

// Command-line values land in locals through small callbacks, then both pictures are loaded, their
// sizes checked and their pixels compared, and the counts decide the exit status. Each failed
// stage returns at once, so compare() only ever gets two loaded pictures of equal size. The result
// goes to standard output, errors to standard error.
int main(int argc, char** argv) {
    std::string expected, actual, diff;
    long long tolerance = 24, belowPerMille = 20, mostRegions = 0;
    bool help = false;
    // The returned callback writes through a reference, so the string must outlive the options. An
    // empty return text means the value was accepted.
    auto text = [](std::string& out) {
        return [&out](const std::string& v) { out = v; return std::string(); };
    };
    // `most` is captured by copy because it ends with this call, while `out` refers to a variable
    // of main. Parsing into `n` first leaves the default untouched when a value is refused.
    auto number = [](long long most, long long& out) {
        return [most, &out](const std::string& v) {
            long long n = 0;
            if (!fh::parseWholeNumber(v, n) || n < 0 || n > most) return "takes a whole number from 0 to " + std::to_string(most);
            out = n;
            return std::string();
        };
    };
    const std::vector<fh::CommandOption> options{
        {"--expected", "FILE.png", "the picture to match", text(expected)},
        {"--actual", "FILE.png", "the picture compared with it", text(actual)},
        {"--tolerance", "N", "how far a channel may be apart before the pixel differs (24)", number(255, tolerance)},
        {"--below-per-mille", "N", "the differing pixels stay fewer than N in a thousand (20)", number(1000, belowPerMille)},
        {"--most-regions", "N", "how many 8x8 regions may differ wholly (0)", number(1LL << 40, mostRegions)},
        {"--diff", "FILE.png", "write the differing pixels in red over the expected picture", text(diff)},
        {"--help", "", "print this help, then exit", [&help](const std::string&) { help = true; return std::string(); }},
    };
    if (std::string error = fh::parseCommandLine(options, argc, argv); !error.empty()) {
        std::cerr << "fh_screen_compare: " << error << "\n";
        return 2;
    }
    // Comes before the check for the two pictures, so --help works alone.
    if (help) {
        std::cout << "usage: fh_screen_compare --expected A.png --actual B.png [OPTION]...\nCompares two "
                     "screenshots pixel by pixel.\n\n"
                  << fh::describeOptions(options);
        return 0;
    }
    if (expected.empty() || actual.empty()) {
        std::cerr << "fh_screen_compare: give --expected and --actual\n";
        return 2;
    }
    std::string error;
    const auto a = fh::screens::loadPicture(expected, error);
    // The second picture is loaded only if the first was, so `error` still tells of the first
    // failure.
    const auto b = a ? fh::screens::loadPicture(actual, error) : std::nullopt;
    if (!a || !b) {
        std::cerr << "fh_screen_compare: cannot read " << error << "\n";
        return 2;
    }
    if (a->width != b->width || a->height != b->height) {
        std::cerr << "fh_screen_compare: " << expected << " is " << a->width << "x" << a->height << ", " << actual
                  << " is " << b->width << "x" << b->height << "\n";
        return 2;
    }
    const fh::screens::Difference d = fh::screens::compare(*a, *b, int(tolerance));
    // A stream of its own keeps the fixed format and precision off std::cout.
    std::ostringstream line;
    line << "differing pixels: " << d.differing << " of " << d.pixels << " (" << std::fixed << std::setprecision(3)
         << d.share() * 100 << " %); wholly differing 8x8 regions: " << d.wholeRegions;
    if (d.wholeRegions) line << " (the first at " << d.firstRegionX << "," << d.firstRegionY << ")";
    std::cout << line.str() << "\n";
    // A failed write is reported but leaves the exit status to the comparison.
    if (!diff.empty() && !fh::screens::savePicture(fh::screens::differenceImage(*a, d), diff))
        std::cerr << "fh_screen_compare: cannot write " << diff << "\n";
    // Multiplying both sides avoids a division. The limit is strict: at 20 per mille of 1,000,000
    // pixels, 19,999 differing pass and 20,000 do not.
    const bool within = d.differing * 1000 < belowPerMille * d.pixels && d.wholeRegions <= mostRegions;
    return within ? 0 : 1;
}
