// Table files: the reader's splitting rules, a missing table, and the three shipped
// tables as their loaders see them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "shell/csv_reader.h"
#include "shell/table_load.h"
#include "support/bare_scene.h"
#include "support/temp_folder.h"

namespace fh::testing {
namespace {

// Every piece between the pattern's matches, empty ones at either end kept.
std::vector<std::string> regexSplit(const std::string& text, const std::regex& separator) {
    std::vector<std::string> parts;
    // begin marks where the current piece starts: each match closes a piece and moves begin past
    // itself, and whatever follows the last match is added after the loop. Splitting ",a," at
    // commas gives "", "a" and "", and a text without a match, even an empty one, comes back as
    // one piece.
    auto begin = text.cbegin();
    for (std::sregex_iterator it(text.cbegin(), text.cend(), separator), end; it != end; ++it) {
        parts.emplace_back(begin, (*it)[0].first);
        begin = (*it)[0].second;
    }
    parts.emplace_back(begin, text.cend());
    return parts;
}

// Every string of up to `length` characters drawn from `alphabet`.
void forEveryString(const std::string& alphabet, int length, const std::function<void(const std::string&)>& fn) {
    // Works by length: on pass n, level holds the strings of exactly n characters, and each goes
    // to fn before it is extended by every letter. The first pass hands over the empty string.
    // Three letters and length 7 give 1 + 3 + 9 + ... + 2187 = 3280 calls.
    std::vector<std::string> level{""};
    for (int n = 0; n <= length; ++n) {
        std::vector<std::string> next;
        for (const std::string& s : level) {
            fn(s);
            for (char c : alphabet) next.push_back(s + c);
        }
        level = std::move(next);
    }
}

TEST(CSVReader, TheSplitsCutWhereTheirNamedPatternsMatch) {
    const std::regex cells(CSVReader::SPLIT_RE);
    const std::regex lines(CSVReader::LINE_SPLIT_RE);
    // The patterns are the reference: splitCells and splitLines must return the same pieces as a
    // plain regex split, empty ones included, for each of the 3280 texts. The letter a is ordinary
    // content between the characters that matter to the split.
    forEveryString("a,\"", 7, [&](const std::string& s) { EXPECT_EQ(CSVReader::splitCells(s), regexSplit(s, cells)) << s; });
    forEveryString("a\r\n", 7, [&](const std::string& s) { EXPECT_EQ(CSVReader::splitLines(s), regexSplit(s, lines)) << s; });
}

TEST(CSVReader, AVeryLongLineIsSplitLikeAnyOther) {
    std::string longCell(200000, 'x');
    CSVTable t = CSVReader::Parse("a,b\n1,\"" + longCell + "\"\n");
    // ASSERT ends the test here when the count is wrong, so t[0] below never indexes an empty
    // table.
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].at("b"), longCell);
}

TEST(CSVReader, AHeaderOnlyOrEmptyTextHasNoRows) {
    // These texts hold at most a header line; the extra breaks only add empty lines, which give no
    // row.
    for (const char* text : {"", "a,b,c", "a,b,c\n", "a,b,c\r\n\r\n", "\n"})
        EXPECT_TRUE(CSVReader::Parse(text).empty()) << '"' << text << '"';
}

TEST(CSVReader, AQuotedCellKeepsItsCommasAndLosesItsQuotes) {
    // Unescaped, the last line reads 2,"""Fern""",40, so three quotes stand at either end of the
    // name.
    CSVTable t = CSVReader::Parse("id,name,price\n1,\"Rose, red, tall\",300\n2,\"\"\"Fern\"\"\",40\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], (CSVRow{{"id", "1"}, {"name", "Rose, red, tall"}, {"price", "300"}}));
    // every quote at either end goes; doubled quotes inside are not unescaped
    EXPECT_EQ(t[1].at("name"), "Fern");
    EXPECT_EQ(CSVReader::Parse("a,b\n1,\"x\"\"y\"\n")[0].at("b"), "x\"\"y");
}

TEST(CSVReader, AllFourLineBreaksSplitTheSame) {
    const CSVTable want{{{"k", "1"}, {"v", "a"}}, {{"k", "2"}, {"v", "b"}}};
    for (const char* brk : {"\r\n", "\n\r", "\n", "\r"}) {
        std::string b = brk;
        // The text also ends with a break, so the empty piece after it must not add a row.
        EXPECT_EQ(CSVReader::Parse("k,v" + b + "1,a" + b + "2,b" + b), want) << "break of " << b.size();
    }
    // \r\n\r\n is two breaks with an empty line between, which is skipped
    EXPECT_EQ(CSVReader::Parse("k,v\r\n1,a\r\n\r\n2,b"), want);
}

TEST(CSVReader, ALineWithAnEmptyFirstCellIsSkipped) {
    // Three lines follow the header and only the one starting with a comma is dropped, which
    // leaves 1,c,d and "",e,f.
    CSVTable t = CSVReader::Parse("k,v,w\n,a,b\n1,c,d\n\"\",e,f\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].at("v"), "c");
    // a cell of two quotes is not empty when the line is split: it only trims to empty
    EXPECT_EQ(t[1].at("k"), "");
    EXPECT_EQ(t[1].at("v"), "e");
}

TEST(CSVReader, CellsAreTrimmedOfQuotesAndBackslashesAndFitTheHeader) {
    CSVTable t = CSVReader::Parse("a,b,c\n\"\"x\"\",y\\z\\,\\\\\n1,2\n1,2,3,4\n1,2,\n");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], (CSVRow{{"a", "x"}, {"b", "yz"}, {"c", ""}}));
    // Whole rows are compared, so a column c present with an empty value would fail here, although
    // the last row expects exactly that.
    EXPECT_EQ(t[1], (CSVRow{{"a", "1"}, {"b", "2"}})) << "a missing trailing cell leaves its column absent";
    EXPECT_EQ(t[2], (CSVRow{{"a", "1"}, {"b", "2"}, {"c", "3"}})) << "cells past the header are dropped";
    EXPECT_EQ(t[3], (CSVRow{{"a", "1"}, {"b", "2"}, {"c", ""}})) << "a trailing comma gives an empty last cell";
    // column names stand as written
    EXPECT_EQ(CSVReader::Parse("\"a\", b\n1,2\n")[0], (CSVRow{{"\"a\"", "1"}, {" b", "2"}}));
}

class TableFiles : public BareScene {
protected:
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.path() / "tables");
        // Call this before start(), because the tests find the loaders filled as soon as it
        // returns. Binary mode keeps line breaks and the byte-order mark as given, and the
        // temporary stream closes at the end of the statement, so the file is complete by then.
        std::ofstream(folder.path() / "tables" / (name + ".csv"), std::ios::binary) << text;
    }
    TempFolder folder;
};

TEST_F(TableFiles, AMissingTableReadsAsNoRowsAndItsLoaderStaysEmpty) {
    start(R"({"objects": [{"name": "Tables", "components": [{"type": "StoreTableLoad"}]}]})", folder.path().string());
    EXPECT_TRUE(CSVReader::Read("NoSuchTable").empty());
    auto& shop = component<StoreTableLoad>("/Tables");
    EXPECT_TRUE(shop.data.empty());
    for (const std::string& cost : shop._storecost) EXPECT_EQ(cost, "");
}

TEST_F(TableFiles, ATableOfMoreRowsThanFitOrWithoutAColumnFillsWhatItCan) {
    write("StoreTable", "\xEF\xBB\xBFstorecost,storeincome\n1,2\n3,4\n5,6\n7,8\n9,10\n11,12\n13,14\n15,16\n");
    start(R"({"objects": [{"name": "Tables", "components": [{"type": "StoreTableLoad"}]}]})", folder.path().string());
    auto& shop = component<StoreTableLoad>("/Tables");
    // data keeps all eight rows, but the columns have six places: the last ones hold 11 and 12
    // from the sixth row. The header has no storetime, so those entries stay empty.
    EXPECT_EQ(shop.data.size(), 8u);
    EXPECT_EQ(shop._storecost.front(), "1") << "a byte-order mark is not part of the first column's name";
    EXPECT_EQ(shop._storecost.back(), "11");
    EXPECT_EQ(shop._storeincome.back(), "12");
    for (const std::string& time : shop._storetime) EXPECT_EQ(time, "");
}

TEST_F(TableFiles, TheShippedTablesFillTheirLoadersAtCreation) {
    start(R"({"objects": [{"name": "Tables", "components": [
        {"type": "RevalueTableLoad"}, {"type": "StoreTableLoad"}, {"type": "TrainTableLoad"}]}]})");
    auto& revalue = component<RevalueTableLoad>("/Tables");
    auto& shop = component<StoreTableLoad>("/Tables");
    auto& train = component<TrainTableLoad>("/Tables");
    EXPECT_EQ(revalue.data.size(), 101u);
    EXPECT_EQ(shop.data.size(), 6u);
    EXPECT_EQ(train.data.size(), 10u);
    auto allFilled = [](const auto& entries) {
        for (const std::string& e : entries)
            if (e.empty()) return false;
        return true;
    };
    EXPECT_TRUE(allFilled(revalue._revlue));
    for (const auto* column : {&shop._storecost, &shop._storeincome, &shop._storetime})
        EXPECT_TRUE(allFilled(*column));
    for (const auto* column : {&train._traincost, &train._ticketcost, &train._traintime})
        EXPECT_TRUE(allFilled(*column));
    // Row i of data fills entry i of a column; the first entry is checked here and the last of ten
    // below.
    EXPECT_EQ(revalue._revlue[0], revalue.data[0].at("revalue"));
    EXPECT_EQ(train._traintime[9], train.data[9].at("traintime"));
}

}  // namespace
}  // namespace fh::testing
