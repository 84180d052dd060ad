/*
 * Finds which column of a CSV file holds which value, and keeps that choice as JSON. A header is
 * compared with the program's own export first, then searched for statement names, and for ledger
 * names only when no withdrawal or deposit column turned up. Writing and reading the JSON walk the
 * same two member lists, so that their keys cannot differ.
 */
#include "ImportMapping.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ledger {
namespace {

// The names banks and card companies give their columns, by what they hold.
const QStringList kDateNames = {QStringLiteral("日付"),     QStringLiteral("取引日"), QStringLiteral("利用日"),
                                QStringLiteral("ご利用日"), QStringLiteral("年月日"), QStringLiteral("お取引日")};
const QStringList kWithdrawalNames = {QStringLiteral("出金"),       QStringLiteral("出金額"),
                                      QStringLiteral("お引出し"),   QStringLiteral("お支払金額"),
                                      QStringLiteral("ご利用金額"), QStringLiteral("利用金額")};
const QStringList kDepositNames = {QStringLiteral("入金"), QStringLiteral("入金額"), QStringLiteral("お預入れ")};
const QStringList kNameNames = {QStringLiteral("摘要"), QStringLiteral("内容"), QStringLiteral("お取引内容"),
                                QStringLiteral("ご利用店名"), QStringLiteral("利用店名")};

// The leftmost matching column wins, whatever the order of `names`: a header 利用日, 日付 gives 0 for
// the date.
int columnNamed(const QStringList& header, const QStringList& names)
{
    for (qsizetype i = 0; i < header.size(); ++i)
        if (names.contains(header[i].trimmed()))
            return static_cast<int>(i);
    return ImportMapping::kNone;
}

// The mapping's members by the names its text form gives them.
template <class Visit>
void eachColumn(ImportMapping& m, Visit visit)
{
    // These keys stand in the kept texts: after a rename, an older text would read back with that
    // column unmapped. A column left out of this list is neither written nor read.
    visit("date", m.date);
    visit("income", m.income);
    visit("expense", m.expense);
    visit("unitPrice", m.unitPrice);
    visit("quantity", m.quantity);
    visit("amount", m.amount);
    visit("description", m.description);
    visit("payment", m.payment);
    visit("withdrawal", m.withdrawal);
    visit("deposit", m.deposit);
    visit("signedAmount", m.signedAmount);
    visit("categoryName", m.categoryName);
}

template <class Visit>
void eachText(ImportMapping& m, Visit visit)
{
    visit("expenseName", m.expenseName);
    visit("incomeName", m.incomeName);
    visit("descriptionText", m.descriptionText);
    visit("paymentText", m.paymentText);
}

}  // namespace

const QStringList& OwnExportHeader()
{
    static const QStringList header = {QStringLiteral("日付"), QStringLiteral("収入"), QStringLiteral("支出"),
                                       QStringLiteral("単価"), QStringLiteral("個数"), QStringLiteral("金額"),
                                       QStringLiteral("適用"), QStringLiteral("支払")};
    return header;
}

ImportMapping OwnExportMapping()
{
    ImportMapping m;
    // The indexes follow the order of OwnExportHeader(), so the two must change together.
    m.date = 0;
    m.income = 1;
    m.expense = 2;
    m.unitPrice = 3;
    m.quantity = 4;
    m.amount = 5;
    m.description = 6;
    m.payment = 7;
    return m;
}

ImportMapping GuessedMapping(const QStringList& header)
{
    QStringList names;
    for (const QString& h : header)
        names << h.trimmed();
    // The whole header must match in order and count. With a column moved or added, the search by
    // name below takes over.
    if (names == OwnExportHeader())
        return OwnExportMapping();
    ImportMapping m;
    m.date = columnNamed(header, kDateNames);
    m.withdrawal = columnNamed(header, kWithdrawalNames);
    m.deposit = columnNamed(header, kDepositNames);
    if (!m.isStatement()) {
        // A ledger kept in a spreadsheet under the program's own names.
        m.income = columnNamed(header, {QStringLiteral("収入")});
        m.expense = columnNamed(header, {QStringLiteral("支出")});
        m.unitPrice = columnNamed(header, {QStringLiteral("単価")});
        m.quantity = columnNamed(header, {QStringLiteral("個数")});
        m.amount = columnNamed(header, {QStringLiteral("金額")});
        m.description = columnNamed(header, {QStringLiteral("適用")});
        m.payment = columnNamed(header, {QStringLiteral("支払")});
        // A header 日付, 金額, 摘要 comes here with amount 1, which moves to signedAmount; the block
        // below then sets categoryName and description to 2.
        if (m.income == ImportMapping::kNone && m.expense == ImportMapping::kNone && m.amount != ImportMapping::kNone) {
            // One amount and nothing that says which: a signed statement.
            m.signedAmount = m.amount;
            m.amount = ImportMapping::kNone;
        }
    }
    // Asked a second time, not joined by an else, because the block above may just have made the
    // mapping a statement.
    if (m.isStatement()) {
        // A statement's 摘要 names what the money went to or came from: the
        // category and the description alike, until the user says otherwise.
        m.categoryName = columnNamed(header, kNameNames);
        // A 適用 column found above keeps its place as the description.
        if (m.description == ImportMapping::kNone)
            m.description = m.categoryName;
    }
    return m;
}

QString MappingText(const ImportMapping& mapping)
{
    // The visitors take members by mutable reference, so a copy is walked.
    ImportMapping m = mapping;
    QJsonObject o;
    eachColumn(m, [&](const char* key, int& column) {
        // Unmapped columns must be left out, since reading refuses a negative number.
        if (column != ImportMapping::kNone)
            o.insert(QLatin1String(key), column);
    });
    eachText(m, [&](const char* key, QString& text) {
        if (!text.isEmpty())
            o.insert(QLatin1String(key), text);
    });
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<ImportMapping> MappingFromText(const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Malformed JSON gives a null document, which is no object either.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    ImportMapping m;
    // A visitor cannot return from this function, so a bad column is noted here and refused after
    // the walk.
    bool sound = true;
    eachColumn(m, [&](const char* key, int& column) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return;
        // toInt gives its default, -2, for a number that is not whole, so 1.5 is refused just as
        // -1 is.
        if (!v.isDouble() || v.toInt(-2) < 0)
            sound = false;
        else
            column = v.toInt();
    });
    // A missing key or a value that is no string gives an empty text and does not refuse the
    // mapping, unlike a bad column.
    eachText(m, [&](const char* key, QString& value) { value = o.value(QLatin1String(key)).toString(); });
    if (!sound)
        return std::nullopt;
    return m;
}

}  // namespace ledger
