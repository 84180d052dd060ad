#pragma once
// The making of a new database file, all or nothing.
#include <QString>

#include <functional>

namespace store {

class Connection;

// Creates a new database file with its creation locale recorded in it and
// fills it through `fill`, all or nothing: the file is built under a
// temporary name beside the target and appears under `fileName` only when
// complete. An existing file is never overwritten (DbError instead).
void createDatabase(const QString& fileName, const QString& locale,
                    const std::function<void(Connection&)>& fill);

}  // namespace store
