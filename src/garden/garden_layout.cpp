/*
 * Turns plant entries into the saved layout text and back. Writing goes through layoutEntryText
 * and then joinLayout; readLayout cuts the text at "," and hands each piece to parseLayoutEntry,
 * which cuts it at ".". The separators are not escaped, so a kind must hold neither of them.
 */
#include "garden/garden_layout.h"

#include <charconv>
#include <cmath>

#include "platform/log.h"

namespace fh::garden {

namespace {

std::optional<int> wholeNumber(const std::string& field) {
    int value = 0;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    if (first == last) return std::nullopt;
    auto [end, ec] = std::from_chars(first, last, value);
    // A leading minus is read, but "12a" stops before the "a" and is refused, as is a number too
    // large for int.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace

std::string layoutEntryText(float worldX, float worldY, int number, const std::string& kind) {
    // Halves round away from zero: 12.4 and -27.5 with number 3 and kind "F" give "12.-28.3.F".
    long long x = std::llround(double(worldX));
    long long y = std::llround(double(worldY));
    return std::to_string(x) + "." + std::to_string(y) + "." + std::to_string(number) + "." + kind;
}

std::string joinLayout(const std::vector<std::string>& entries) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += entries[i];
        if (i + 1 < entries.size()) text += ",";
    }
    return text;
}

std::vector<std::string> splitText(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            // The rest after the last separator is kept even when empty, so "a," gives "a" and "",
            // and an empty text gives one empty piece.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<LayoutEntry> parseLayoutEntry(const std::string& entry) {
    auto fields = splitText(entry, '.');
    if (fields.size() != 4) return std::nullopt;
    auto x = wholeNumber(fields[0]);
    auto y = wholeNumber(fields[1]);
    auto number = wholeNumber(fields[2]);
    if (!x || !y || !number || fields[3].empty()) return std::nullopt;
    return LayoutEntry{*x, *y, *number, fields[3]};
}

std::vector<LayoutEntry> readLayout(const std::string& text, int count) {
    std::vector<LayoutEntry> entries;
    // Without the empty check, the single empty piece from splitText would be logged as a damaged
    // entry.
    if (text.empty() || count <= 0) return entries;
    auto pieces = splitText(text, ',');
    for (int i = 0; i < count; ++i) {
        if (std::size_t(i) >= pieces.size()) {
            logf("garden: the saved layout holds {} entries but its count says {}; the missing ones are skipped",
                 pieces.size(), count);
            break;
        }
        auto parsed = parseLayoutEntry(pieces[std::size_t(i)]);
        if (!parsed) {
            logf("garden: skipping damaged layout entry {} \"{}\"", i, pieces[std::size_t(i)]);
            // Later entries move up: with the second of three damaged, the third lands at index 1.
            continue;
        }
        entries.push_back(*parsed);
    }
    return entries;
}

}  // namespace fh::garden
