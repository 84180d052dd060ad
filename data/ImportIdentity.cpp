#include "ImportIdentity.h"

#include "store/Connection.h"

namespace data {
namespace {

// 0 and -0 are one value to the engine's comparison.
QString numberKey(double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 17); }

const QChar kSeparator(0x1F);  // a unit separator, which no name of an entry holds

bool isNumber(const store::RowValue& v)
{
    return v.type() == store::RowValue::Type::Real || v.type() == store::RowValue::Type::Integer;
}

}  // namespace

QString IdentityKey(const Entry& e)
{
    return e.date + kSeparator + e.income + kSeparator + e.expense + kSeparator + numberKey(e.unitPrice) + kSeparator +
           numberKey(e.quantity) + kSeparator + e.description + kSeparator + e.payment;
}

LedgerIdentities::LedgerIdentities(store::Connection& db, const LedgerFile& file)
    : day_(std::make_unique<store::Cursor>(db, QStringLiteral("SELECT 収入,支出,単価,個数,適用,支払 FROM ") + file.ledger() +
                                                   QStringLiteral(" WHERE 日付=? ;")))
{
}

LedgerIdentities::~LedgerIdentities() = default;

bool LedgerIdentities::holds(const Entry& entry)
{
    if (!dayRead_ || entry.date != date_) {
        identities_.clear();
        day_->start({entry.date});
        while (day_->next()) {
            // A row the identity query could never match (a NULL name, a
            // number stored as a text) holds no identity an entry can have.
            bool comparable = true;
            for (int c : {0, 1, 4, 5})
                comparable = comparable && day_->value(c).type() == store::RowValue::Type::Text;
            comparable = comparable && isNumber(day_->value(2)) && isNumber(day_->value(3));
            if (!comparable)
                continue;
            identities_.insert(IdentityKey({.date = entry.date,
                                            .income = day_->value(0).text(),
                                            .expense = day_->value(1).text(),
                                            .unitPrice = day_->value(2).real(),
                                            .quantity = day_->value(3).real(),
                                            .amount = 0,
                                            .description = day_->value(4).text(),
                                            .payment = day_->value(5).text()}));
        }
        day_->stop();
        date_ = entry.date;
        dayRead_ = true;
    }
    return identities_.contains(IdentityKey(entry));
}

}  // namespace data
