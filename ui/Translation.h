#pragma once
// The toolkit's own texts in Japanese: the captions of the standard buttons
// of the message boxes ("OK", "キャンセル") among them, taken from the
// toolkit's Japanese translation rather than set by hand on every box.
namespace ui {

// Loads the translation of the toolkit's base module into the running
// application. False when it is not installed: the captions stay English.
bool installToolkitTranslation();

}  // namespace ui
