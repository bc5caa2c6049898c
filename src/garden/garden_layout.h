#pragma once
// The saved garden layout: one text of plant entries "x.y.number.kind", joined by ",".
// Entry i belongs to child i of the garden root.
#include <optional>
#include <string>
#include <vector>

namespace fh::garden {

struct LayoutEntry {
    int x = 0;
    int y = 0;
    int number = 0;
    std::string kind;  // "F", "L", "C" or "R"
    bool operator==(const LayoutEntry&) const = default;
};

// One entry as saved. Plants stand on whole units, so x and y are written as whole
// numbers (the nearest one, should a plant ever stand between two).
std::string layoutEntryText(float worldX, float worldY, int number, const std::string& kind);

// The layout text of the entries, in order: "," between them, none after the last.
std::string joinLayout(const std::vector<std::string>& entries);

// Reads one entry; none when it is damaged (not exactly four fields, a field 1 to 3
// that is not a whole number, an empty kind).
std::optional<LayoutEntry> parseLayoutEntry(const std::string& entry);

// The entries 0 to count - 1 of a stored layout text, in order. Entries beyond the
// count are ignored; damaged or missing ones are left out with a log line each, so one
// bad entry never costs the others.
std::vector<LayoutEntry> readLayout(const std::string& text, int count);

// Splits at every occurrence of `sep`, keeping empty pieces.
std::vector<std::string> splitText(const std::string& text, char sep);

}  // namespace fh::garden
