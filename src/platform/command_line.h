#pragma once
// A program's command line, its options written once: the parser and the usage text
// both read the same table, so the usage cannot miss an option.
// Kept free of SDL and the rest of the engine: the project's small servers use it too.
#include <functional>
#include <string>
#include <vector>

namespace fh {

struct CommandOption {
    std::string name;   // "--lang"
    std::string value;  // what the value looks like ("DIR", "N"); "" for a switch
    std::string help;   // one line of the usage
    // Takes the value ("" for a switch); returns "" or what the option takes,
    // e.g. "takes a count, 0 or more".
    std::function<std::string(const std::string&)> apply;
};

// Applies the options of argv in order ("--name value" or "--name=value"). Returns ""
// or an error that names the option and, for a bad value, the value.
std::string parseCommandLine(const std::vector<CommandOption>& options, int argc, const char* const* argv);

// The options as aligned usage lines: "  --data-dir DIR   keep the saved game in DIR".
std::string describeOptions(const std::vector<CommandOption>& options);

// Aligned "  NAME   text" lines, for the folders and the environment of a usage text.
std::string describeRows(const std::vector<std::pair<std::string, std::string>>& rows);

// A whole decimal number, sign allowed, nothing after it.
bool parseWholeNumber(const std::string& text, long long& out);

}  // namespace fh
