// The window's names as X11 window managers read them, independent of the locale.
#pragma once

class QWidget;

namespace ui {

// Writes the caption into WM_NAME as compound text, which older window managers and pagers read;
// Qt writes it in the locale's encoding, which in the POSIX locale leaves raw UTF-8 there. Does
// nothing off X11. Call once the window has its native handle, before it is mapped.
void writeX11WindowName(QWidget& window);

} // namespace ui
