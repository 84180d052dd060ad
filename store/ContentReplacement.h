#pragma once
// The whole content of a database file put in place of another's, in one
// step, through the engine's online backup into an open connection: the
// destination's pages are written in one write transaction of its own, so
// every other connection sees the file as it was or as it is afterwards,
// and a failure or a kill leaves it as it was. The destination keeps its
// log mode (a file in write-ahead logging stays in it).
#include "Connection.h"

#include <QString>

namespace store {

// Replaces what `destination`'s file holds with what `sourceFile` holds.
// The source is a file of the caller's own that nothing else writes (it
// may be changed: pages of another size than the destination's are made
// that size first, as the backup into a file in write-ahead logging
// requires). `destination` must be in no transaction. Raises a DbError,
// the destination as it was, when anything fails (Busy while another
// connection writes the destination longer than the busy timeout).
void replaceContent(Connection& destination, const QString& sourceFile);

}  // namespace store
