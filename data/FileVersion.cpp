/*
 * Reads the version through one long-lived connection, since counts from different connections
 * cannot be compared.
 */
#include "FileVersion.h"

#include "store/Connection.h"
#include "store/Transaction.h"

namespace data {

FileVersion::FileVersion(const QString& file) : watch_(std::make_unique<store::Connection>(file)) {}

FileVersion::~FileVersion() = default;

long long FileVersion::now() { return store::dataVersion(*watch_); }

}  // namespace data
