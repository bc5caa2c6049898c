#pragma once
// Balance tables shipped as comma-separated text: resources/tables/<name>.csv.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

// One row: column name to cell text.
using CSVRow = std::map<std::string, std::string>;
using CSVTable = std::vector<CSVRow>;

class CSVReader {
public:
    // A comma outside quotes: an even number of quotes follows it up to the line's end.
    static constexpr const char* SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    static constexpr const char* LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
    static constexpr std::string_view TRIM_CHARS = "\"";

    // The table resource `file` (without extension). A missing table reads as no rows,
    // with one log line.
    static CSVTable Read(const std::string& file);
    // The rows of a table's whole text; the first line names the columns.
    static CSVTable Parse(const std::string& text);

    // SPLIT_RE and LINE_SPLIT_RE done by counting, every piece kept, empty ones at
    // either end too: a backtracking regular-expression engine grows its stack with
    // the length of a line and overflows on long ones.
    static std::vector<std::string> splitCells(const std::string& line);
    static std::vector<std::string> splitLines(const std::string& text);
};

}  // namespace fh
