// The window's controls as data: kind, place in twips, colours, font and starting text.
#pragma once

#include "colour.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace ui {

inline constexpr int TwipsPerPixel = 15;
inline constexpr int ClientWidth = 14310; // twips
inline constexpr int ClientHeight = 10515;
inline constexpr int ClientLeft = -30; // on the screen
inline constexpr int ClientTop = 1890;
// The picture boxes' sunken edge, in pixels at full size: two lines.
inline constexpr int BoxBorderWidth = 2;

inline constexpr int toPixels(int twips) { return twips / TwipsPerPixel; }
// At a scale below 1, for a screen the window would not fit otherwise: to the nearest pixel, so
// that an edge two controls share stays shared. At 1 the same as above, every value of the table
// being whole pixels.
inline int toPixels(int twips, double scale) {
    return static_cast<int>(std::lround(twips * scale / TwipsPerPixel));
}

enum class Kind { PictureBox, Label, TextBox, Button };
enum class Align { Left, Centre };

// A font as the layout names it; the application maps these names to installed families.
struct Font {
    const char* family = nullptr; // nullptr: the default user-interface font
    double points = 9;
    bool bold = false;
    bool italic = false;
    double letterSpacing = 0; // pixels added to each character's advance
};

// A picture as RGB pixels, three bytes each, row after row.
struct Picture {
    const unsigned char* pixels;
    int width;
    int height;
};

struct Control {
    std::string name{}; // "Label3", or "Picture1" with an index
    int index = -1;
    Kind kind = Kind::Label;
    int container = -1; // index of the board cell that holds it, or -1 for the window
    int left = 0, top = 0, width = 0, height = 0; // twips, in the container's inner area
    int focusOrder = 0; // the Tab key's order, from 0; labels take no focus but keep a place
    std::optional<core::Colour> background{}; // nullopt: face colour (text boxes: white)
    std::optional<core::Colour> foreground{}; // nullopt: black
    Font font{};
    Align align = Align::Left;
    std::string text{};
    int maxLength = 0; // text boxes: the most UTF-16 units it takes, 0 for Qt's own limit
    // What a screen reader says: a picture box's role before the colour it shows ("マス 1行 2列"),
    // or the name and description of a control whose own text is a number or a glyph.
    std::string role{};
    std::string spokenName{};
    std::string spokenDescription{};
    const Picture* picture = nullptr; // drawn over a picture box's colour

    // "Picture1(3)" or "Label3": the name as the layout and the tests speak of it.
    std::string id() const;
};

inline constexpr const char* PGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* Mincho = "ＭＳ 明朝";
inline constexpr const char* Pop = "富士ポップ";

inline constexpr const char* WindowCaption =
    "mokume-zギャラリー　認知症予防に　イロドリパズルＫＴ２７Ｑ　";

// "Picture1(3)": how the layout names a member of an indexed group.
std::string memberId(const std::string& name, int index);

// Every control, back to front as the window draws them: the labels behind all else, and the
// answer cells last, each inside the board cell that holds it.
const std::vector<Control>& controls();

// In the window system's device-independent pixels, as Qt counts them.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// A control's box in twips in the window, as the scripts and the page's tests find a control: a
// box inside a board cell moved by the cell's place (by its outer edge: the cell's border is a
// pixel or two, less than the box's own margin).
struct TwipsBox {
    int left = 0, top = 0, width = 0, height = 0;
};
TwipsBox boxInWindow(const Control& control);

// A control's box at a scale, in its container: by its first and its last pixel, so that
// neighbours that share a line at full size still share it.
Rect pixelsAt(const Control& control, double scale);

// A length in a control of the window laid out at a scale, in the layout's twips.
inline double twipsAt(double pixels, double scale) { return pixels * (TwipsPerPixel / scale); }

// A font at a scale: its size in whole pixels (crisp, and never wider than its box, as a glyph's
// width rounds up), and the spacing that keeps its text as wide as the scale makes it, so that
// it breaks its lines where it does at full size.
struct ScaledFont {
    double points = 9;
    // At full size the layout's own spacing, in pixels added to each character; else each
    // character's advance in percent, which makes the smaller whole-pixel font run as wide as
    // the exact one would.
    bool percentSpacing = false;
    double spacing = 0;
    bool operator==(const ScaledFont&) const = default;
};
ScaledFont fontAt(const Font& font, double scale);

// The picture boxes' sunken edge at a scale: its two lines, or one in a much smaller window; no
// wider in a larger one.
int borderWidthAt(double scale);

// A picture's size at a scale, at least a pixel each way.
Size pictureSizeAt(const Picture& picture, double scale);

// Timer1 starts with this period and running; start-up stops it before the first event.
inline constexpr int Timer1StartPeriod = 100;

} // namespace ui
