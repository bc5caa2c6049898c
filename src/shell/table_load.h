#pragma once
// The three balance-table loaders: each reads its table when it is created and copies
// some of its columns, row by row, into arrays of a fixed size.
#include <array>
#include <initializer_list>
#include <string>

#include "platform/object.h"
#include "shell/csv_reader.h"

namespace fh {

// A column of a table and the entries it is copied into.
struct TableColumn {
    const char* name;
    std::string* entries;
};

// Row i of `data` into entry i of every column's entries. The tables are made to fit;
// rows past `size` and rows without a column are left out, with a log line.
void copyTableColumns(const std::string& table, const CSVTable& data, std::size_t size,
                      std::initializer_list<TableColumn> columns);

class RevalueTableLoad : public Component {
public:
    static constexpr const char* kTable = "CandyRevalueTable";
    static constexpr std::size_t kRows = 101;

    CSVTable data;
    std::array<std::string, kRows> _revlue;

    void Lobby_LvTable_Load();
    void onCreate() override;
};

class StoreTableLoad : public Component {
public:
    static constexpr const char* kTable = "StoreTable";
    static constexpr std::size_t kRows = 6;

    CSVTable data;
    std::array<std::string, kRows> _storecost, _storeincome, _storetime;

    void Lobby_LvTable_Load();
    void onCreate() override;
};

class TrainTableLoad : public Component {
public:
    static constexpr const char* kTable = "TrainTable";
    static constexpr std::size_t kRows = 10;

    CSVTable data;
    std::array<std::string, kRows> _traincost, _ticketcost, _traintime;

    void Lobby_LvTable_Load();
    void onCreate() override;
};

}  // namespace fh
