#pragma once
// How long a statement waits for another connection's lock on the file.

namespace store {

// How long a statement waits for another connection's lock on the file
// before it fails as busy. Writes of this program, in one instance or in
// another one on the same file, last milliseconds, and a reader never
// blocks a writer under the write-ahead log; what can hold the file longer
// is another program (a backup tool, a second instance converting a large
// previous-version file). Five seconds outlast all of the program's own
// writes by far, yet a user who pressed a button is not left waiting much
// longer than for a slow action before being told that the file is in use.
inline constexpr int busyTimeoutMs = 5000;

}  // namespace store
