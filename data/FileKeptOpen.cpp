/*
 * Opens the held connection and destroys it where store::Connection is complete.
 */
#include "FileKeptOpen.h"

#include "store/Connection.h"

namespace data {

FileKeptOpen::FileKeptOpen(const LedgerFile& file) : db_(std::make_unique<store::Connection>(file.fileName)) {}

FileKeptOpen::~FileKeptOpen() = default;

}  // namespace data
