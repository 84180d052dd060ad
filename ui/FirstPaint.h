#pragma once
// Work that nothing in a window's first picture shows, put off until that
// picture has been drawn: it runs once the window's first paint is over
// (the picture handed to the screen), before the events that come after.
#include <QWidget>

#include <functional>

namespace ui {

// Runs `work` once, right after the first paint of `window`; at once when
// there is no window, and after the events already queued when the window
// is on the screen already.
void afterFirstPaint(QWidget* window, std::function<void()> work);

}  // namespace ui
