#pragma once
// The switch of a file into write-ahead logging.

namespace store {

class Connection;

// Puts the file into write-ahead logging, under which a connection holding
// an unfinished query (the listing grid) does not block the writes of
// others. A no-op for a file already in it; a failure (another program
// holding the file longer than the busy timeout) is ignored, since the file
// stays usable in its old mode, and the switch is tried at the next start.
void useWriteAheadLog(Connection& connection);

}  // namespace store
