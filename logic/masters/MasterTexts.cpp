/*
 * Makes each text by joining fixed Japanese wording to the word that MasterTable or
 * MasterNameColumn gives for the kind.
 */
#include "MasterTexts.h"

#include "core/MasterChecks.h"

namespace ledger {

QString MasterListCaption(MasterKind kind) { return MasterTable(kind) + QStringLiteral("一覧選択"); }

// The blanks are a fixed count: 6 + 17 + 8 = 31 bytes holds only while the name caption takes 6
// bytes, and it has to follow kMasterNameBytes + 1.
QString MasterListHeading(MasterKind kind)
{
    // Three full-width characters (6 bytes), 17 half-width and 4 full-width
    // blanks (25 bytes): "備考" begins after 31 bytes.
    return MasterNameCaption(kind) + QString(17, QLatin1Char(' ')) + QString(4, QChar(0x3000)) +
           QStringLiteral("備考");
}

QString MasterNameCaption(MasterKind kind) { return MasterNameColumn(kind); }

QString MasterEditCaption(MasterKind kind) { return MasterTable(kind) + QStringLiteral("設定"); }

QString MasterNewNameCaption(MasterKind kind) { return QStringLiteral("変更") + MasterNameColumn(kind); }

QString EmptyNameMessage(MasterKind kind) { return EmptyMasterNameMessage(kind); }

QString EmptyNewNameMessage(MasterKind kind) { return MasterNewNameCaption(kind) + QStringLiteral("を入力してください"); }

QString NotRegisteredMessage(MasterKind kind) { return MasterNameColumn(kind) + QStringLiteral("がありません"); }

}  // namespace ledger
