#pragma once
// A complete, consistent copy of a database file, made while this or
// another process may be writing it.
//
// The copy is read through the engine's online backup from a connection of
// its own, inside one read transaction: it holds what was committed when
// the read began, the writes still in the source's log among them, and
// nothing uncommitted. The read blocks no writer. The copy is built in a
// locked temporary file beside the target (CreationFile.h), left in the
// rollback-journal mode so that it is one self-contained file, checked
// (quick_check), synced, and only then renamed into place and its folder
// synced. A failure or a kill at any moment leaves the target and the
// source as they were, and no file under the target's name that is not a
// whole, checked copy; what a kill leaves is a temporary file that the next
// copy into the same folder removes.
#include <QString>

namespace store {

// Copies `sourceFile` to `targetFile` (replaced when it exists). Raises a
// DbError whose kind tells a full disk (DiskFull) or a folder or file that
// may not be written (ReadOnly) from other failures.
void writeOnlineCopy(const QString& sourceFile, const QString& targetFile);

}  // namespace store
