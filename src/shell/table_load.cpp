/*
 * Fills fixed-size string arrays from named CSV tables. On creation the base class reads the
 * table, then calls the subclass's Lobby_LvTable_Load, which pairs column names with its arrays
 * for the shared copy.
 */
#include "shell/table_load.h"

#include "platform/log.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(RevalueTableLoad)
FH_COMPONENT(StoreTableLoad)
FH_COMPONENT(TrainTableLoad)

void copyTableColumns(const std::string& table, const CSVTable& data, std::size_t size,
                      std::initializer_list<TableColumn> columns) {
    // With 8 rows and a size of 6, rows 0 to 5 are copied and one line is logged.
    if (data.size() > size)
        logf("table {} has {} rows where {} fit: the rows past {} are left out", table, data.size(), size, size);
    for (const TableColumn& column : columns) {
        // Counted per column, so a missing column gives one log line instead of one per row.
        std::size_t missing = 0;
        for (std::size_t i = 0; i < data.size() && i < size; ++i) {
            auto cell = data[i].find(column.name);
            if (cell == data[i].end())
                ++missing;
            else
                column.entries[i] = cell->second;
        }
        if (missing > 0) logf("table {}: {} rows have no column {}", table, missing, column.name);
    }
}

// The read must come first, since the virtual copy works on data.
void TableLoad::onCreate() {
    data = CSVReader::Read(table_);
    Lobby_LvTable_Load();
    tracef("table {}: {} rows", table_, data.size());
}

void RevalueTableLoad::Lobby_LvTable_Load() { copyTableColumns(table_, data, kRows, {{"revalue", _revlue.data()}}); }

void StoreTableLoad::Lobby_LvTable_Load() {
    copyTableColumns(table_, data, kRows,
                     {{"storecost", _storecost.data()}, {"storeincome", _storeincome.data()}, {"storetime", _storetime.data()}});
}

void TrainTableLoad::Lobby_LvTable_Load() {
    copyTableColumns(table_, data, kRows,
                     {{"traincost", _traincost.data()}, {"ticketcost", _ticketcost.data()}, {"traintime", _traintime.data()}});
}

}  // namespace fh
