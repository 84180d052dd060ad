#pragma once
// A name put into a statement as an identifier: in double quotes, with
// every double quote inside doubled, so that whatever the name holds (a
// space, a quote, a semicolon, a word the engine reserves) the statement
// reads it as that one name and nothing else.
//
// Every name read from the file (sqlite_master) goes through it before it
// is put into a statement. The statements that create the program's own
// tables, indexes and triggers keep their names as they always wrote them:
// the engine keeps those statements' text in the file, and the program
// tells whether an object is in its current form by comparing that text.
#include <QString>

namespace store {

QString quotedName(const QString& name);

}  // namespace store
