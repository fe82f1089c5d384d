// The window's controls at full size as the layout states them, typed from it (twips / 15 at 96
// dots per inch) and not read from the table that builds the window: a wrong row there shows here.
#pragma once

#include "colour.h"

#include <QRect>

#include <optional>

namespace facts {

// Not a colour of 0x00BBGGRR values: the face colour, where the layout names no colour.
inline constexpr core::Colour Face = 0xFF000000;

struct ControlFact {
    const char* id;
    QRect geometry; // in the container's coordinates
    std::optional<core::Colour> background;
    std::optional<core::Colour> text; // labels and text boxes
};

constexpr core::Colour Black = 0x00000000, White = 0x00FFFFFF, LightGreen = 0x00C0FFC0;

// clang-format off
inline const ControlFact controls[] = {
    {"Picture1(0)",  {32, 40, 113, 105},  Face,       {}},
    {"Picture1(6)",  {256, 144, 113, 105}, Face,      {}},
    {"Picture1(15)", {368, 352, 113, 105}, Face,      {}},
    {"Picture3(0)",  {10, 10, 97, 81},    LightGreen, {}},
    {"Picture3(1)",  {10, 10, 89, 81},    Face,       {}},
    {"Picture3(3)",  {10, 10, 89, 81},    LightGreen, {}},
    {"Picture3(5)",  {10, 10, 89, 81},    LightGreen, {}},
    {"Picture3(8)",  {10, 10, 97, 89},    Face,       {}},
    {"Picture3(9)",  {10, 10, 97, 89},    LightGreen, {}},
    {"Picture3(11)", {10, 10, 89, 89},    Face,       {}},
    {"Picture3(12)", {10, 10, 97, 89},    LightGreen, {}},
    {"Picture3(14)", {10, 10, 97, 89},    Face,       {}},
    {"Picture3(15)", {10, 10, 89, 89},    LightGreen, {}},
    {"Picture2(0)",  {56, 488, 65, 65},   0x000000FF, {}},
    {"Picture2(1)",  {136, 488, 65, 65},  0x00FF0000, {}},
    {"Picture2(2)",  {216, 488, 65, 65},  0x0000FFFF, {}},
    {"Picture2(3)",  {296, 488, 65, 65},  0x0000C000, {}},
    {"Picture2(4)",  {408, 488, 65, 65},  0x00C0C0C0, {}},
    {"Picture4",     {832, 416, 97, 129}, Face,       {}},
    {"Text1",        {680, 144, 41, 28},  White,      Black},
    {"Text2",        {736, 208, 25, 25},  White,      Black},
    {"Text3",        {656, 56, 273, 57},  White,      0x0000C000},
    {"Command1",     {832, 136, 73, 49},  0x000000FF, {}},
    {"Command3",     {776, 144, 17, 17},  {},         {}},
    {"Command4",     {776, 168, 17, 17},  {},         {}},
    {"Label1",       {648, 152, 113, 33}, {},         Black},
    {"Label3",       {504, 256, 433, 81}, 0x00FFC0C0, 0x000000C0},
    {"Label5",       {408, 464, 65, 17},  {},         Black}, // its box shows only where it clips
    {"Label6",       {8, 592, 905, 41},   0x00C0FFC0, 0x00FF8080},
    {"Label8",       {504, 8, 433, 33},   0x00C0FFFF, 0x0000C000},
    {"Label9",       {40, 8, 433, 25},    0x00FFC0FF, 0x000000FF},
    {"Label11",      {16, 648, 705, 25},  {},         0x00008000},
    {"Label12",      {16, 632, 217, 17},  {},         0x000080FF},
    {"Label13",      {16, 664, 961, 25},  {},         0x00008080},
    {"Label14",      {504, 344, 321, 201}, 0x00E0E0E0, 0x0000C0C0},
};
// clang-format on

} // namespace facts
