#include "LedgerGridModel.h"

#include "app/Failure.h"
#include "app/NumberText.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ledger {
namespace {
// 単価, 個数, 金額
bool isNumberColumn(int column) { return column >= 3 && column <= 5; }
}  // namespace

QVariant LedgerGridModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const QVariant v = QSqlQueryModel::data(index, Qt::DisplayRole);
        if (v.isNull())
            return QString();
        if (isNumberColumn(index.column())) {
            bool ok = false;
            const double number = v.toDouble(&ok);
            if (ok)
                return ExactDecimal(number);
        }
        return v.toString();
    }
    if (role == Qt::TextAlignmentRole && isNumberColumn(index.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return QSqlQueryModel::data(index, role);
}

QVariant LedgerGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return QSqlQueryModel::headerData(section, orientation, role);
}

Qt::ItemFlags LedgerGridModel::flags(const QModelIndex& index) const
{
    return QSqlQueryModel::flags(index) & ~Qt::ItemIsEditable;
}

void LedgerGridModel::fetchMore(const QModelIndex& parent)
{
    // The model takes a failed read for the end of the rows and keeps the
    // error in its query only; it is reported once, by the fetch that met it.
    const bool more = canFetchMore(parent);
    QSqlQueryModel::fetchMore(parent);
    if (more && !settingListing_)
        reportReadFailure();
}

void LedgerGridModel::setListing(QSqlQuery query)
{
    // setQuery() reads the first rows through fetchMore() in the middle of
    // the model's reset; the message waits until the reset is over.
    settingListing_ = true;
    setQuery(std::move(query));
    settingListing_ = false;
    reportReadFailure();
}

void LedgerGridModel::reportReadFailure()
{
    // An empty query (no listing) carries an error of its own, "driver not
    // loaded"; only the error of a listing that ran counts.
    const QSqlQuery listing = query();
    if (!listing.isActive())
        return;
    const QSqlError error = listing.lastError();
    if (error.isValid())
        RunHandler([&] { store::raise(QStringLiteral("一覧の行を読めません"), error); });
}

QString LedgerGridModel::displayText(int row, int column) const
{
    return data(index(row, column), Qt::DisplayRole).toString();
}

}  // namespace ledger
