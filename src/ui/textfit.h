// A label's font fitted to its box, where the platform's font engine would run the text past it.
#pragma once

#include <QFont>

class QWidget;

namespace ui {

// The font for control w: font itself wherever w is no label, or its text, wrapped as the label
// wraps it, lies whole inside the label's box. Else the smallest change that brings it inside:
// a little tighter letter spacing, then a pixel smaller, as the small-screen scaling makes them.
QFont fittedToBox(const QWidget& w, const QFont& font);

} // namespace ui
