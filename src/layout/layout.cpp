// The window's layout table, and its controls at a scale.
#include "layout.h"

#include "picture4.h"

#include <algorithm>

namespace ui {

namespace {

using enum Kind;
using enum Align;
using namespace core;

// Full in all three bytes of 0x00BBGGRR. In the table it is the background of the three text boxes
// alone.
constexpr Colour White = 0x00FFFFFF;

// The cover of another work, beside the buttons.
constexpr Picture Cover{Picture4Pixels, Picture4Width, Picture4Height};

// Joins the title and the rule into the one text of Label6, with 69 blanks of two widths between
// them. The counts fit the label's width of 13575 twips and its 14.25 point bold font: a change to
// the box, the font, the title or a count can move the place where the line wraps. It runs once,
// while table() is filled.
std::string label6Text() {
    std::string s = "　イロドリパズルＫＴ２７Ｑ　（全１０問）";
    // The runs of blanks, not a line break, push the rule onto the label's second line.
    for (int k = 0; k < 3; ++k)
        s += "　";
    // A repeat count works here because the ASCII blank is a single char. The full-width blank
    // takes three bytes in UTF-8, so the loops before and after append it as a string instead.
    s += std::string(41, ' ');
    for (int k = 0; k < 8; ++k)
        s += "　";
    // The second run of narrow blanks is a finer measure than the full-width ones around it: one
    // blank more or less shifts the wrap by less than a full-width character.
    s += std::string(17, ' ');
    // The rule brings one more full-width blank of its own at the front. The two literals join
    // with nothing between them, so the sentence runs on without a gap.
    s += "　ルール　　４Ｘ４の１６個のコマの縦・横・対角線の４コマに４色の色が重複しないように"
         "１色ずつ入ります。";
    return s;
}

// The text of Label14, which SetProblem hides once a problem is laid out and PlaceColor shows
// again at each of its endings. The literals join into one paragraph without line breaks, so the
// label's width alone decides where lines wrap. The ten problems and the one minute named here
// repeat ProblemCount and TimeLimit; a change to either constant has to be made in this text too.
constexpr const char* HowToPlay =
    "　１０問の問題があります。▲▼ボタンで問題番号を選び問題をセットします。答えが分かったら下の"
    "４色からその色を選び答えのマスをクリックします。正解なら選択色が表示されます。間違っていると"
    "お手つきになります。どの問題もお手つきなしで１分以内にできるまでやりましょう。";

// Board cells start in the face colour, not the empty grey only a set-up paints; the answer cells
// of the diagonals in light green. Label11 says where comments go: the project's home page, or
// nothing while it has none. Text1 takes far more than any number needs, and short enough that a
// huge paste cannot hold the window up: laying out Qt's own limit of 32767 characters in mixed
// scripts takes a second. In the free faces the frame texts of Label1 and Label4 run a few pixels
// wider than their boxes and would wrap around the text boxes they frame; slightly tighter
// spacing keeps each on one line.
std::vector<Control> table() {
    // One control to a row or two, as a table reads.
    // clang-format off
    return {
        {.name = "Label1", .kind = Label, .left = 9720, .top = 2280, .width = 1695, .height = 495,
         .focusOrder = 22, .font = {PGothic, 15.75, false, false, -2.5}, .text = "第　　　　問"},
        {.name = "Label3", .kind = Label, .left = 7560, .top = 3840, .width = 6495, .height = 1215,
         .focusOrder = 23, .background = 0x00FFC0C0, .foreground = 0x000000C0,
         .font = {PGothic, 20.25, true, false}},
        {.name = "Label4", .kind = Label, .left = 9600, .top = 3240, .width = 2295, .height = 375,
         .focusOrder = 24, .font = {PGothic, 11.25, false, false, -0.75},
         .text = "お手つき回数　　　　回"},
        {.name = "Label2", .kind = Label, .left = 2280, .top = 7080, .width = 2295, .height = 255,
         .focusOrder = 46, .font = {PGothic, 11.25}, .align = Centre, .text = "使用する色（４色）"},
        {.name = "Label5", .kind = Label, .left = 6120, .top = 6960, .width = 975, .height = 255,
         .focusOrder = 47, .font = {PGothic, 11.25}, .text = "　選択色"},
        {.name = "Label6", .kind = Label, .left = 120, .top = 8880, .width = 13575, .height = 615,
         .focusOrder = 48, .background = LightGreen, .foreground = 0x00FF8080,
         .font = {PGothic, 14.25, true, false}, .text = label6Text()},
        {.name = "Label7", .kind = Label, .left = 8040, .top = 1080, .width = 1575, .height = 495,
         .focusOrder = 50, .foreground = Red, .font = {Mincho, 20.25, true, false}, .align = Centre,
         .text = "time"},
        {.name = "Label8", .kind = Label, .left = 7560, .top = 120, .width = 6495, .height = 495,
         .focusOrder = 51, .background = 0x00C0FFFF, .foreground = Green, .font = {PGothic, 18},
         .align = Centre, .text = "mokume-zギャラリー　パズルコーナー"},
        {.name = "Label9", .kind = Label, .left = 600, .top = 120, .width = 6495, .height = 375,
         .focusOrder = 52, .background = 0x00FFC0FF, .foreground = Red,
         .font = {PGothic, 14.25, false, true}, .align = Centre,
         .text = "認知症予防にイロドリパズルＫＴ２７Ｑ（全１０問）"},
        {.name = "Label10", .kind = Label, .left = 120, .top = 8400, .width = 14175, .height = 495,
         .focusOrder = 54, .foreground = Green, .font = {PGothic, 11.25}},
        {.name = "Label11", .kind = Label, .left = 240, .top = 9720, .width = 10575, .height = 375,
         .focusOrder = 55, .foreground = 0x00008000, .font = {PGothic, 11.25},
         .text = IRODORI_HOMEPAGE},
        {.name = "Label12", .kind = Label, .left = 240, .top = 9480, .width = 3255, .height = 255,
         .focusOrder = 56, .foreground = 0x000080FF, .font = {PGothic, 11.25},
         .text = "ご意見ご感想はこちらまで"},
        {.name = "Label13", .kind = Label, .left = 240, .top = 9960, .width = 14415, .height = 375,
         .focusOrder = 57, .foreground = 0x00008080, .font = {PGothic, 11.25},
         .text = "このパズルは、どなたでも自由に遊んでいただけます。"},
        {.name = "Label14", .kind = Label, .left = 7560, .top = 5160, .width = 4815, .height = 3015,
         .focusOrder = 58, .background = 0x00E0E0E0, .foreground = 0x0000C0C0, .font = {Pop, 15.75},
         .text = HowToPlay},
        {.name = "Picture1", .index = 0, .kind = PictureBox, .left = 480, .top = 600, .width = 1695,
         .height = 1575, .focusOrder = 0, .role = "マス 1行 1列"},
        {.name = "Picture1", .index = 1, .kind = PictureBox, .left = 2160, .top = 600,
         .width = 1695, .height = 1575, .focusOrder = 1, .role = "マス 1行 2列"},
        {.name = "Picture1", .index = 2, .kind = PictureBox, .left = 3840, .top = 600,
         .width = 1695, .height = 1575, .focusOrder = 2, .role = "マス 1行 3列"},
        {.name = "Picture1", .index = 3, .kind = PictureBox, .left = 5520, .top = 600,
         .width = 1695, .height = 1575, .focusOrder = 3, .role = "マス 1行 4列"},
        {.name = "Picture1", .index = 4, .kind = PictureBox, .left = 480, .top = 2160,
         .width = 1695, .height = 1575, .focusOrder = 4, .role = "マス 2行 1列"},
        {.name = "Picture1", .index = 5, .kind = PictureBox, .left = 2160, .top = 2160,
         .width = 1695, .height = 1575, .focusOrder = 5, .role = "マス 2行 2列"},
        {.name = "Picture1", .index = 6, .kind = PictureBox, .left = 3840, .top = 2160,
         .width = 1695, .height = 1575, .focusOrder = 6, .role = "マス 2行 3列"},
        {.name = "Picture1", .index = 7, .kind = PictureBox, .left = 5520, .top = 2160,
         .width = 1695, .height = 1575, .focusOrder = 7, .role = "マス 2行 4列"},
        {.name = "Picture1", .index = 8, .kind = PictureBox, .left = 480, .top = 3720,
         .width = 1695, .height = 1575, .focusOrder = 8, .role = "マス 3行 1列"},
        {.name = "Picture1", .index = 9, .kind = PictureBox, .left = 2160, .top = 3720,
         .width = 1695, .height = 1575, .focusOrder = 9, .role = "マス 3行 2列"},
        {.name = "Picture1", .index = 10, .kind = PictureBox, .left = 3840, .top = 3720,
         .width = 1695, .height = 1575, .focusOrder = 10, .role = "マス 3行 3列"},
        {.name = "Picture1", .index = 11, .kind = PictureBox, .left = 5520, .top = 3720,
         .width = 1695, .height = 1575, .focusOrder = 11, .role = "マス 3行 4列"},
        {.name = "Picture1", .index = 12, .kind = PictureBox, .left = 480, .top = 5280,
         .width = 1695, .height = 1575, .focusOrder = 12, .role = "マス 4行 1列"},
        {.name = "Picture1", .index = 13, .kind = PictureBox, .left = 2160, .top = 5280,
         .width = 1695, .height = 1575, .focusOrder = 13, .role = "マス 4行 2列"},
        {.name = "Picture1", .index = 14, .kind = PictureBox, .left = 3840, .top = 5280,
         .width = 1695, .height = 1575, .focusOrder = 14, .role = "マス 4行 3列"},
        {.name = "Picture1", .index = 15, .kind = PictureBox, .left = 5520, .top = 5280,
         .width = 1695, .height = 1575, .focusOrder = 15, .role = "マス 4行 4列"},
        {.name = "Command1", .kind = Button, .left = 12480, .top = 2040, .width = 1095,
         .height = 735, .focusOrder = 16, .background = Red, .align = Centre, .text = "問題セット"},
        {.name = "Picture2", .index = 0, .kind = PictureBox, .left = 840, .top = 7320, .width = 975,
         .height = 975, .focusOrder = 17, .background = Red, .role = "色見本 1"},
        {.name = "Picture2", .index = 1, .kind = PictureBox, .left = 2040, .top = 7320,
         .width = 975, .height = 975, .focusOrder = 18, .background = Blue, .role = "色見本 2"},
        {.name = "Picture2", .index = 2, .kind = PictureBox, .left = 3240, .top = 7320,
         .width = 975, .height = 975, .focusOrder = 19, .background = Yellow, .role = "色見本 3"},
        {.name = "Picture2", .index = 3, .kind = PictureBox, .left = 4440, .top = 7320,
         .width = 975, .height = 975, .focusOrder = 20, .background = Green, .role = "色見本 4"},
        {.name = "Picture2", .index = 4, .kind = PictureBox, .left = 6120, .top = 7320,
         .width = 975, .height = 975, .focusOrder = 21, .background = EmptyColour,
         .role = "選択色"},
        {.name = "Command2", .kind = Button, .left = 12480, .top = 2880, .width = 1095,
         .height = 615, .focusOrder = 41, .align = Centre, .text = "解答を見る"},
        {.name = "Command3", .kind = Button, .left = 11640, .top = 2160, .width = 255,
         .height = 255, .focusOrder = 42, .align = Centre, .text = "▲",
         .spokenName = "問題番号を上げる",
         .spokenDescription = "問題番号を１つ上げます。１００まで上げられます。"},
        {.name = "Command4", .kind = Button, .left = 11640, .top = 2520, .width = 255,
         .height = 255, .focusOrder = 43, .align = Centre, .text = "▼",
         .spokenName = "問題番号を下げる",
         .spokenDescription = "問題番号を１つ下げます。１まで下げられます。"},
        {.name = "Text1", .kind = TextBox, .left = 10200, .top = 2160, .width = 615, .height = 420,
         .focusOrder = 44, .background = White, .font = {PGothic, 14.25}, .align = Centre,
         .text = "1", .maxLength = 1024, .spokenName = "問題番号"},
        {.name = "Text2", .kind = TextBox, .left = 11040, .top = 3120, .width = 375, .height = 375,
         .focusOrder = 45, .background = White, .font = {PGothic, 11.25}, .align = Centre,
         .spokenName = "お手つき回数"},
        {.name = "Text3", .kind = TextBox, .left = 9840, .top = 840, .width = 4095, .height = 855,
         .focusOrder = 49, .background = White, .foreground = Green,
         .font = {PGothic, 36, true, false}, .align = Centre, .spokenName = "経過時間"},
        {.name = "Picture4", .kind = PictureBox, .left = 12480, .top = 6240, .width = 1455,
         .height = 1935, .focusOrder = 53, .role = "絵", .picture = &Cover},
        {.name = "Picture3", .index = 0, .kind = PictureBox, .container = 0, .left = 120,
         .top = 120, .width = 1455, .height = 1215, .focusOrder = 25, .background = LightGreen,
         .role = "答え 1行 1列"},
        {.name = "Picture3", .index = 1, .kind = PictureBox, .container = 1, .left = 120,
         .top = 120, .width = 1335, .height = 1215, .focusOrder = 26, .role = "答え 1行 2列"},
        {.name = "Picture3", .index = 2, .kind = PictureBox, .container = 2, .left = 120,
         .top = 120, .width = 1335, .height = 1215, .focusOrder = 27, .role = "答え 1行 3列"},
        {.name = "Picture3", .index = 3, .kind = PictureBox, .container = 3, .left = 120,
         .top = 120, .width = 1335, .height = 1215, .focusOrder = 28, .background = LightGreen,
         .role = "答え 1行 4列"},
        {.name = "Picture3", .index = 4, .kind = PictureBox, .container = 4, .left = 120,
         .top = 120, .width = 1455, .height = 1215, .focusOrder = 29, .role = "答え 2行 1列"},
        {.name = "Picture3", .index = 5, .kind = PictureBox, .container = 5, .left = 120,
         .top = 120, .width = 1335, .height = 1215, .focusOrder = 30, .background = LightGreen,
         .role = "答え 2行 2列"},
        {.name = "Picture3", .index = 6, .kind = PictureBox, .container = 6, .left = 120,
         .top = 120, .width = 1335, .height = 1215, .focusOrder = 31, .background = LightGreen,
         .role = "答え 2行 3列"},
        {.name = "Picture3", .index = 7, .kind = PictureBox, .container = 7, .left = 120,
         .top = 120, .width = 1335, .height = 1215, .focusOrder = 32, .role = "答え 2行 4列"},
        {.name = "Picture3", .index = 8, .kind = PictureBox, .container = 8, .left = 120,
         .top = 120, .width = 1455, .height = 1335, .focusOrder = 33, .role = "答え 3行 1列"},
        {.name = "Picture3", .index = 9, .kind = PictureBox, .container = 9, .left = 120,
         .top = 120, .width = 1455, .height = 1335, .focusOrder = 34, .background = LightGreen,
         .role = "答え 3行 2列"},
        {.name = "Picture3", .index = 10, .kind = PictureBox, .container = 10, .left = 120,
         .top = 120, .width = 1455, .height = 1335, .focusOrder = 35, .background = LightGreen,
         .role = "答え 3行 3列"},
        {.name = "Picture3", .index = 11, .kind = PictureBox, .container = 11, .left = 120,
         .top = 120, .width = 1335, .height = 1335, .focusOrder = 36, .role = "答え 3行 4列"},
        {.name = "Picture3", .index = 12, .kind = PictureBox, .container = 12, .left = 120,
         .top = 120, .width = 1455, .height = 1335, .focusOrder = 37, .background = LightGreen,
         .role = "答え 4行 1列"},
        {.name = "Picture3", .index = 13, .kind = PictureBox, .container = 13, .left = 120,
         .top = 120, .width = 1455, .height = 1335, .focusOrder = 38, .role = "答え 4行 2列"},
        {.name = "Picture3", .index = 14, .kind = PictureBox, .container = 14, .left = 120,
         .top = 120, .width = 1455, .height = 1335, .focusOrder = 39, .role = "答え 4行 3列"},
        {.name = "Picture3", .index = 15, .kind = PictureBox, .container = 15, .left = 120,
         .top = 120, .width = 1335, .height = 1335, .focusOrder = 40, .background = LightGreen,
         .role = "答え 4行 4列"},
    };
    // clang-format on
}

} // namespace

// Builds the name of one member of a control array: "Picture1" and 3 give "Picture1(3)". The name
// is copied first, so the caller's string stays as it was. A negative index would be written out
// as it is, as in "Picture1(-1)"; Control::id() keeps such an index away from here.
std::string memberId(const std::string& name, int index) {
    std::string id = name;
    return id.append("(").append(std::to_string(index)).append(")");
}

// A negative index marks a control that belongs to no array and goes by its bare name. Zero
// already counts as a member, so the first board cell is "Picture1(0)" and not "Picture1".
std::string Control::id() const { return index < 0 ? name : memberId(name, index); }

// Gives the one shared table, in the order table() lists it. The vector is const and lives until
// the program ends, so references and pointers to its entries stay valid and can be kept.
const std::vector<Control>& controls() {
    // Built on the first call and not at program start, which keeps it independent of the order in
    // which other files' globals are set up. Nothing that table() calls may come back to
    // controls(), since entering the initialisation of a static again while it runs is undefined.
    static const std::vector<Control> all = table();
    return all;
}

// Turns a control's place, which for an answer cell counts from the board cell holding it, into a
// place in the window, still in twips. Picture3(5) lies at 120, 120 inside Picture1(5), which
// stands at 2160, 2160, so its box starts at 2280, 2280. Only one level of nesting is resolved:
// the holding cell is taken to lie directly in the window.
TwipsBox boxInWindow(const Control& c) {
    // A copy, so the shift below leaves the table's own entry alone. A control without a container
    // returns with these values unchanged.
    TwipsBox box{c.left, c.top, c.width, c.height};
    // Zero is a real container, the first board cell, so the test is for a negative number and not
    // for zero.
    if (c.container >= 0) {
        // The result of the search is used without a test for the end, so a container must be the
        // index of a Picture1 entry in the table. The table keeps to this: its containers are 0 to
        // 15, and Picture1 has an entry for each. The number is a cell index, not a position in
        // the table, so entries can be reordered freely.
        const Control& cell = *std::find_if(controls().begin(), controls().end(), [&](auto& o) {
            // The index alone would not do, because Picture2 and Picture3 count from 0 as well.
            return o.name == "Picture1" && o.index == c.container;
        });
        // Only the corner moves; width and height are the control's own. The offset counts from
        // the outer corner of the cell, with no border width added.
        box.left += cell.left;
        box.top += cell.top;
    }
    return box;
}

// Scales the first and the last pixel of the box, and takes the size from the distance between
// them, so that neighbours still meet at any scale. With 15 twips to a pixel, the last pixel of
// Picture1(0) starts at 480 + 1695 - 15 = 2160, exactly the left of Picture1(1): both go through
// the same conversion and share one column of pixels. A size rounded by itself could open a gap or
// overlap further. For an answer cell the result is relative to its board cell, since boxInWindow
// is not applied.
Rect pixelsAt(const Control& c, double scale) {
    const int left = toPixels(c.left, scale), top = toPixels(c.top, scale);
    // One pixel less than left plus width, because that sum is the first position past the box and
    // not the last one inside it.
    const int right = toPixels(c.left + c.width - TwipsPerPixel, scale);
    const int bottom = toPixels(c.top + c.height - TwipsPerPixel, scale);
    // Both ends belong to the box, hence the 1: at scale 1, Picture1(0) runs from pixel 32 to
    // pixel 144 and is 113 wide.
    return {left, top, right - left + 1, bottom - top + 1};
}

// Picks a whole pixel size for the text and makes up in letter spacing for the width lost to
// rounding, so lines stay about as wide, relative to their boxes, as in the layout. The third
// value depends on the second: with false it is the layout's own spacing in pixels, with true a
// percentage in which 100 is normal spacing. A reader of the result has to check the flag first.
ScaledFont fontAt(const Font& font, double scale) {
    // An exact comparison: at scale 1 the layout's size and spacing pass through untouched. The
    // sizes written in the table are whole pixels there already, 11.25 points being 15 pixels and
    // 15.75 being 21.
    if (scale == 1)
        return {font.points, false, font.letterSpacing};
    // At 96 dots per inch a point is 4/3 of a pixel.
    const double exact = font.points * 4 / 3 * scale;
    // Rounded down, so the letters do not outgrow the scaled box. The tiny addition keeps a
    // product that should be whole, but came out a hair below, from losing a full pixel. The lower
    // bound of 1 also keeps the division by pixels below from being one by zero.
    const double pixels = std::max(1.0, std::floor(exact + 1e-9));
    // The layout's own spacing is for texts of full-width characters, a share of their em.
    const double own = 1 + font.letterSpacing / (font.points * 4 / 3);
    // Back to points, with the lost width as a percentage. Label1 at scale 1.5: 15.75 points are
    // 21 pixels, exactly 31.5 when scaled, cut to 31, which is 23.25 points. The stretch is 31.5 /
    // 31 and the own share 1 - 2.5 / 21, together about 89.5 percent.
    return {pixels * 3 / 4, true, 100 * exact / pixels * own};
}

// The border gets thinner below scale 1 but stays at least one pixel, so a box keeps its outline.
// Above scale 1 it stays at BoxBorderWidth and does not grow with the window. That constant must
// be at least 1, as std::clamp needs its bounds in order.
int borderWidthAt(double scale) {
    return std::clamp(static_cast<int>(std::lround(BoxBorderWidth * scale)), 1, BoxBorderWidth);
}

// Width and height are rounded separately, halves upward: 97 by 129 at scale 0.5 would give 49 by
// 65. The size itself is rounded, not two edges as in pixelsAt, so it does not depend on where the
// control stands. At least one pixel remains each way, so a very small scale never yields an empty
// picture.
Size pictureSizeAt(const Picture& p, double scale) {
    return {std::max(1, static_cast<int>(std::lround(p.width * scale))),
            std::max(1, static_cast<int>(std::lround(p.height * scale)))};
}

} // namespace ui
