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

// What the three loaders share: at creation, read the table into `data`, then copy it.
class TableLoad : public Component {
public:
    CSVTable data;
    virtual void Lobby_LvTable_Load() = 0;
    void onCreate() override;

protected:
    explicit TableLoad(const char* table) : table_(table) {}
    const char* table_;
};

class RevalueTableLoad : public TableLoad {
public:
    static constexpr std::size_t kRows = 101;
    std::array<std::string, kRows> _revlue;

    RevalueTableLoad() : TableLoad("CandyRevalueTable") {}
    void Lobby_LvTable_Load() override;
};

class StoreTableLoad : public TableLoad {
public:
    static constexpr std::size_t kRows = 6;
    std::array<std::string, kRows> _storecost, _storeincome, _storetime;

    StoreTableLoad() : TableLoad("StoreTable") {}
    void Lobby_LvTable_Load() override;
};

class TrainTableLoad : public TableLoad {
public:
    static constexpr std::size_t kRows = 10;
    std::array<std::string, kRows> _traincost, _ticketcost, _traintime;

    TrainTableLoad() : TableLoad("TrainTable") {}
    void Lobby_LvTable_Load() override;
};

}  // namespace fh
