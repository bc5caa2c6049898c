/*
 * Walks argv against a table of options and formats the same table as usage text. parseCommandLine
 * hands each value to the option's apply and stops at the first error, so options before it have
 * already taken effect. describeOptions builds its rows for describeRows, which aligns them.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace fh {

namespace {
const CommandOption* find(const std::vector<CommandOption>& options, const std::string& name) {
    for (const auto& o : options)
        if (o.name == name) return &o;
    return nullptr;
}
}  // namespace

std::string parseCommandLine(const std::vector<CommandOption>& options, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string name = arg;
        std::string value;
        bool valueGiven = false;
        // Splits at the first '=', and only for words that start with --: --lang=ko gives --lang
        // and ko, and a later '=' stays in the value.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            valueGiven = true;
        }
        const CommandOption* option = find(options, name);
        if (!option) return "unknown option " + name;
        if (option->value.empty()) {
            if (valueGiven) return name + " takes no value";
        } else if (!valueGiven) {
            if (i + 1 >= argc) return name + " needs a value: " + name + " " + option->value;
            // The next word is the value whatever it looks like, even one starting with --.
            value = argv[++i];
        }
        if (std::string wrong = option->apply(value); !wrong.empty()) {
            if (option->value.empty()) return name + " " + wrong;
            return name + " " + wrong + ", not '" + value + "'";
        }
    }
    return "";
}

std::string describeRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t width = 0;
    for (const auto& [left, right] : rows) width = std::max(width, left.size());
    std::string out;
    for (const auto& [left, right] : rows)
        out += "  " + left + std::string(width - left.size() + 2, ' ') + right + "\n";
    return out;
}

std::string describeOptions(const std::vector<CommandOption>& options) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& o : options) rows.emplace_back(o.value.empty() ? o.name : o.name + " " + o.value, o.help);
    return describeRows(rows);
}

bool parseWholeNumber(const std::string& text, long long& out) {
    // strtoll would skip leading spaces itself, so they are refused first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    // errno catches overflow; *end catches trailing text, as in 12x. out has been written even
    // when this check fails.
    return errno == 0 && end && *end == '\0';
}

}  // namespace fh
