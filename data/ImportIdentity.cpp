#include "ImportIdentity.h"

#include "store/Connection.h"

namespace data {
namespace {

// 0 and -0 are one value to the engine's comparison.
QString numberKey(double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 17); }

}  // namespace

QString IdentityKey(const Entry& e)
{
    const QChar sep(0x1F);  // a unit separator, which no name of an entry holds
    return e.date + sep + e.income + sep + e.expense + sep + numberKey(e.unitPrice) + sep + numberKey(e.quantity) +
           sep + e.description + sep + e.payment;
}

LedgerIdentities::LedgerIdentities(store::Connection& db, const LedgerFile& file)
    : query_(std::make_unique<store::Cursor>(db, QStringLiteral("SELECT 1 FROM ") + file.ledger() +
                                                     QStringLiteral(" WHERE ") + EntryIdentityCondition() +
                                                     QStringLiteral(" LIMIT 1 ;")))
{
}

LedgerIdentities::~LedgerIdentities() = default;

bool LedgerIdentities::holds(const Entry& entry)
{
    query_->start(EntryIdentityValues(entry));
    const bool found = query_->next();
    query_->stop();
    return found;
}

}  // namespace data
