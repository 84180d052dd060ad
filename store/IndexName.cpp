/*
 * Joins table and column with an underscore, neither checked nor quoted.
 */
#include "IndexName.h"

namespace store {

QString indexName(const QString& table, const QString& column) { return table + QLatin1Char('_') + column; }

}  // namespace store
