#include "FileVersion.h"

#include "store/Connection.h"

namespace data {

FileVersion::FileVersion(const QString& file) : watch_(std::make_unique<store::Connection>(file)) {}

FileVersion::~FileVersion() = default;

long long FileVersion::now() { return watch_->select(QStringLiteral("PRAGMA data_version")).value(0).toLongLong(); }

}  // namespace data
