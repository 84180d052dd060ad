#pragma once
// The engine's settings for the whole process, made once before the first
// connection opens (the engine takes none once it is in use).

namespace store {

// Applies them; later calls do nothing.
void applyEngineSettings();

}  // namespace store
