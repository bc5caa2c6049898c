// The balance tables' reader: any text reads without a fault; a line's cells joined
// by commas are the line again, and no row has a column the header lacks.
#include "fuzz_target.h"
#include "shell/csv_reader.h"

FH_FUZZ_TARGET(csv) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = fh::CSVReader::splitLines(text);
    std::size_t total = 0;
    for (const auto& line : lines) {
        total += line.size();
        const auto cells = fh::CSVReader::splitCells(line);
        std::string joined;
        for (std::size_t i = 0; i < cells.size(); ++i) joined += (i ? "," : "") + cells[i];
        FH_FUZZ_CHECK(joined == line);
    }
    FH_FUZZ_CHECK(total <= text.size());
    const auto table = fh::CSVReader::Parse(text);
    FH_FUZZ_CHECK(table.size() < std::max<std::size_t>(lines.size(), 1));
    if (!lines.empty()) {
        const auto header = fh::CSVReader::splitCells(lines[0]);
        for (const auto& row : table) FH_FUZZ_CHECK(row.size() <= header.size());
    }
    return 0;
}
