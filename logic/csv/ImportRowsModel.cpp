#include "ImportRowsModel.h"

#include "core/CsvFields.h"
#include "core/NumberText.h"

namespace ledger {
namespace {

constexpr const char16_t* kHeadings[] = {u"行", u"状態", u"日付", u"収入", u"支出", u"単価",
                                         u"個数", u"金額", u"適用", u"支払", u"内容"};

// Why a row is not added, or with which line it is one.
QString noteOf(const data::ImportRow& row, QChar separator)
{
    switch (row.status) {
    case data::ImportStatus::ToAdd:
        return {};
    case data::ImportStatus::Refused: {
        // The file's own text follows, since a refused row's values may not
        // have been read at all; its fields quoted as the file has them.
        QStringList fields;
        for (const QString& f : row.fields)
            fields << CsvField(f);
        return row.reason + QStringLiteral("（") + fields.join(separator) + QStringLiteral("）");
    }
    case data::ImportStatus::InLedger:
        return QStringLiteral("同一ﾚｺｰﾄﾞが登録済です");
    case data::ImportStatus::Repeated:
        return QStringLiteral("%1行目と同じです").arg(row.sameAs);
    case data::ImportStatus::Combined:
        return QStringLiteral("%1行目にまとめました").arg(row.sameAs);
    }
    return {};
}

}  // namespace

QString ImportStatusText(data::ImportStatus status)
{
    switch (status) {
    case data::ImportStatus::ToAdd: return QStringLiteral("追加");
    case data::ImportStatus::Refused: return QStringLiteral("不可");
    case data::ImportStatus::InLedger: return QStringLiteral("登録済");
    case data::ImportStatus::Repeated: return QStringLiteral("重複");
    case data::ImportStatus::Combined: return QStringLiteral("統合");
    }
    return {};
}

void ImportRowsModel::show(const data::ImportPlan* plan)
{
    beginResetModel();
    plan_ = plan;
    endResetModel();
}

int ImportRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !plan_ ? 0 : static_cast<int>(plan_->rows.size());
}

int ImportRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QString ImportRowsModel::text(int r, int column) const
{
    if (!plan_ || r < 0 || r >= rowCount())
        return {};
    const data::ImportRow& row = plan_->rows[static_cast<std::size_t>(r)];
    // A refused row's entry is only as far as read: its numbers would be
    // made up, so the note shows the file's text instead.
    const bool read = row.status != data::ImportStatus::Refused;
    const data::Entry& e = row.entry;
    switch (column) {
    case Line: return QString::number(row.line);
    case Status: return ImportStatusText(row.status);
    case Date: return e.date;
    case Income: return e.income;
    case Expense: return e.expense;
    case UnitPrice: return read ? ExactDecimal(e.unitPrice) : QString();
    case Quantity: return read ? ExactDecimal(e.quantity) : QString();
    case Amount: return read ? ExactDecimal(e.amount) : QString();
    case Description: return e.description;
    case Payment: return e.payment;
    case Note: return noteOf(row, plan_->separator);
    default: return {};
    }
}

QVariant ImportRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    // A long note is read whole over its cell.
    if (role == Qt::ToolTipRole && index.column() == Note)
        return text(index.row(), index.column());
    // A screen reader reads each cell with its column's name.
    if (role == Qt::AccessibleTextRole)
        return QString::fromUtf16(kHeadings[index.column()]) + QStringLiteral(": ") + text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() >= UnitPrice && index.column() <= Amount)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < kColumns ? QString::fromUtf16(kHeadings[section]) : QVariant();
    // The rows are read out by the file's line they begin on.
    return QStringLiteral("%1行目").arg(text(section, Line));
}

}  // namespace ledger
