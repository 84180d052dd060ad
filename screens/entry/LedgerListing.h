#pragma once
// The listing of the ledger in the entry screen's grid: its query, its four
// sort orders, and the grid's data source, which reads the file through a
// connection of its own that stays open while the screen is loaded.
#include "LedgerGridModel.h"
#include "app/Categories.h"
#include "app/PeriodQuery.h"
#include "store/Connection.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <memory>

namespace ledger {

enum SortOrder { ByDate = 0, ByDescription = 1, ByExpense = 2, ByPayment = 3 };

// The order clause appended to the listing query for a sort order.
QString OrderClause(int sortOrder);

using ListingQuery = PeriodQuery;

// The query of one listing: the period (both ends included, compared as
// texts) and each filter that is set (not blank), every value bound. The
// ledger's date range tells the engine which index to read.
ListingQuery BuildListingQuery(const QString& start, const QString& end, const CategoryNames& filters,
                               int sortOrder, const DateRange& ledgerRange);

// The grid's columns and their widths in twips, in the order listed.
struct GridColumn {
    const char16_t* name;
    int width;
};
inline constexpr std::array<GridColumn, 8> kGridColumns = {{{u"日付", 950},
                                                            {u"収入", 1300},
                                                            {u"支出", 1300},
                                                            {u"単価", 1500},
                                                            {u"個数", 500},
                                                            {u"金額", 900},
                                                            {u"適用", 1300},
                                                            {u"支払", 1300}}};

// The data source of the grid (Data1).
class LedgerGrid {
public:
    LedgerGrid();
    ~LedgerGrid();
    LedgerGridModel* model() { return &model_; }
    // Gives the model a new query on the file and reads it afresh; the
    // first rows are fetched as the grid shows them.
    void refresh(const QString& fileName, const ListingQuery& query);
    // Drops the listing and the connection.
    void close();

private:
    std::unique_ptr<store::Connection> connection_;
    LedgerGridModel model_;
};

// Lists the ledger in the grid in the given sort order. Validates nothing and
// leaves the totals alone.
void RefreshLedgerList(LedgerGrid& grid, int sortOrder, const QString& start, const QString& end,
                       const CategoryNames& filters);

}  // namespace ledger
