#pragma once
// The locale text a file was created with.
#include <QString>

namespace store {

class Connection;

// The locale text given when the file was created (empty for a file made
// by another program).
QString creationLocale(Connection& connection);

}  // namespace store
