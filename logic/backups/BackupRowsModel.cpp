/*
 * Holds the listed backup copies and serves them to a Qt view as a flat, read-only table. A new
 * list replaces the old one inside a model reset, so views drop the indexes they held. Cell texts
 * are built on each request from the stored copy and its figures, not kept.
 */
#include "BackupRowsModel.h"

#include <QLocale>

namespace ledger {
namespace {

// Indexed by section number, so the order must stay that of the Column enum.
const char16_t* const kHeadings[BackupRowsModel::kColumns] = {u"日時", u"件数", u"期間", u"大きさ"};

// Sizes in whole KB (rounded up: a copy of a few bytes is not 0 KB),
// with the separators of thousands.
QString sizeText(qint64 bytes)
{
    // Adding 1023 before the whole division rounds up: 1 byte gives 1 KB, 1025 bytes give 2 KB,
    // and 0 stays 0.
    return QLocale(QLocale::Japanese).toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

}  // namespace

void BackupRowsModel::show(std::vector<ListedBackup> copies)
{
    beginResetModel();
    copies_ = std::move(copies);
    endResetModel();
}

int BackupRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(copies_.size());
}

int BackupRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QString BackupRowsModel::text(int row, int column) const
{
    // at() throws for a row outside the list; data() checks the row before it calls here.
    const ListedBackup& b = copies_.at(static_cast<std::size_t>(row));
    const data::BackupFigures& f = b.figures;
    switch (column) {
    case Taken:
        return BackupTakenText(b.copy.taken);
    case Entries:
        return f.readable ? QLocale(QLocale::Japanese).toString(f.entries) : QStringLiteral("読めません");
    case Period:
        return f.readable ? BackupPeriodText(f.period) : QString();
    case Size:
        // Taken from the copy itself and not from its figures, so an unreadable backup still shows
        // its size.
        return sizeText(b.copy.size);
    default:
        return QString();
    }
}

QVariant BackupRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && (index.column() == Entries || index.column() == Size))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant BackupRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return {};
    return QString::fromUtf16(kHeadings[section]);
}

}  // namespace ledger
