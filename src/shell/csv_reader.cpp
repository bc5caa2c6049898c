/*
 * Turns the text of a balance table into rows that map column names to cell text. Read fetches the
 * resource, drops a byte-order mark and hands the text to Parse, which cuts it with splitLines and
 * each line with splitCells. Both splitters return their pieces raw; cellText cleans the values
 * only after the cuts, because the quotes decide where a line may be cut.
 */
#include "shell/csv_reader.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

namespace fh {

namespace {

// A cell of nothing but quotes ends up empty: the first erase takes the whole text, and the search
// for a last character then finds npos.
std::string cellText(std::string cell) {
    cell.erase(0, cell.find_first_not_of(CSVReader::TRIM_CHARS));
    std::size_t last = cell.find_last_not_of(CSVReader::TRIM_CHARS);
    cell.erase(last == std::string::npos ? 0 : last + 1);
    cell.erase(std::remove(cell.begin(), cell.end(), '\\'), cell.end());
    return cell;
}

}  // namespace

std::vector<std::string> CSVReader::splitCells(const std::string& line) {
    std::vector<std::string> cells;
    auto quotesAfter = std::count(line.begin(), line.end(), '"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // quotesAfter holds the quotes still to the right of i. In a,"b,c",d it is 2 at the first
        // comma, 1 at the one inside the quotes and 0 at the last, so the cells are a, "b,c" and
        // d.
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::vector<std::string> CSVReader::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        char pair = c == '\r' ? '\n' : '\r';
        // \r\n and \n\r count as one break, while \n\n is two and leaves an empty line between
        // them.
        if (i + 1 < text.size() && text[i + 1] == pair) ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

CSVTable CSVReader::Parse(const std::string& text) {
    CSVTable table;
    std::vector<std::string> lines = splitLines(text);
    if (lines.size() <= 1) return table;
    std::vector<std::string> header = splitCells(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells = splitCells(lines[i]);
        // Skips blank lines, among them the empty piece after a final line break.
        if (cells.empty() || cells[0].empty()) continue;
        CSVRow row;
        // A short row simply lacks its last columns; cells beyond the header are dropped.
        for (std::size_t j = 0; j < header.size() && j < cells.size(); ++j) row[header[j]] = cellText(cells[j]);
        table.push_back(std::move(row));
    }
    return table;
}

CSVTable CSVReader::Read(const std::string& file) {
    std::optional<std::string> text = resources().text("tables/" + file + ".csv");
    if (!text) {
        logf("table {} is missing: no tables/{}.csv among the resources", file, file);
        return {};
    }
    // A byte-order mark is how an editor saved the file, not part of the first column's name.
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
    return Parse(*text);
}

}  // namespace fh
