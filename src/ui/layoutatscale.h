// The window's controls laid out at a scale: their boxes, fonts, edges and picture.
#pragma once

#include <map>
#include <string>

class QWidget;

namespace ui {

// Every control of the layout table, by its id ("Picture1(3)"), as the window built it.
using ControlWidgets = std::map<std::string, QWidget*>;

// Places, sizes and styles every control for the layout at this scale (1 at full size).
void layOutAt(const ControlWidgets& widgets, double scale);

} // namespace ui
