// The window's layout table.
#include "layout.h"

#include "picture4.h"

namespace ui {

namespace {

using core::Colour;

// Colours in this table are 0x00BBGGRR, with red in the lowest byte, the reverse of the usual web
// order.
constexpr Colour White = 0x00FFFFFF;

// The cover of another work, beside the buttons.
constexpr Picture Cover{Picture4Pixels, Picture4Width, Picture4Height};

// Counts cells from 0, row by row, and speaks from 1: i = 6 gives 6 / 4 + 1 = 2 and 6 % 4 + 1 = 3,
// so "2行 3列". A board cell and its answer both use it, which keeps their spoken positions the
// same.
std::string cellName(int i) {
    return std::to_string(i / 4 + 1) + "行 " + std::to_string(i % 4 + 1) + "列";
}

// Takes the control by value and hands it back, as styled does, so that calls nest inside one
// push_back: single makes the box, styled gives it its look, spoken adds the words for a screen
// reader.
Control spoken(Control c, std::string name, std::string description = {}) {
    c.spokenName = std::move(name);
    c.spokenDescription = std::move(description);
    return c;
}

std::string label6Text() {
    std::string s = "　イロドリパズルＫＴ２７Ｑ　（全１０問）";
    // The runs of blanks, not a line break, push the rule onto the label's second line.
    for (int k = 0; k < 3; ++k)
        s += "　";
    // The parentheses matter: with braces this would be a string of two characters, not 41 blanks.
    // The counts fit Label6's width and font, so a change to either moves the place where the text
    // wraps.
    s += std::string(41, ' ');
    for (int k = 0; k < 8; ++k)
        s += "　";
    s += std::string(17, ' ');
    s += "　ルール　　４Ｘ４の１６個のコマの縦・横・対角線の４コマに４色の色が重複しないように"
         "１色ずつ入ります。";
    return s;
}

constexpr const char* HowToPlay =
    "　１０問の問題があります。▲▼ボタンで問題番号を選び問題をセットします。答えが分かったら下の"
    "４色からその色を選び答えのマスをクリックします。正解なら選択色が表示されます。間違っていると"
    "お手つきになります。どの問題もお手つきなしで１分以内にできるまでやりましょう。";

// The box is in the layout's own units, which pixelsAt later turns into pixels for the scale in
// use. What is not passed here keeps the defaults of Control.
Control single(const char* name, Kind kind, int left, int top, int width, int height,
               int focusOrder) {
    Control c;
    c.name = name;
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.focusOrder = focusOrder;
    return c;
}

Control styled(Control c, std::optional<Colour> background, std::optional<Colour> foreground,
               Font font, Align align, std::string text) {
    c.background = background;
    c.foreground = foreground;
    c.font = font;
    c.align = align;
    c.text = std::move(text);
    return c;
}

// The index is what tells the members of a group apart: id() puts it into the name, as in
// "Picture2(4)". Without it the members would share one id, and a map keyed by id could hold only
// one of them.
Control member(const char* name, int index, int left, int top, int width, int height,
               std::optional<Colour> background, int focusOrder) {
    Control c = single(name, Kind::PictureBox, left, top, width, height, focusOrder);
    c.index = index;
    c.background = background;
    return c;
}

// Entries 0 to 3 are the four colours to play with. Entry 4 stands apart to their right, starts in
// the empty colour and has the role of the chosen colour.
void addSwatches(std::vector<Control>& out) {
    constexpr struct {
        int left;
        Colour colour;
    } swatches[] = {{840, core::Red},
                    {2040, core::Blue},
                    {3240, core::Yellow},
                    {4440, core::Green},
                    {6120, core::EmptyColour}};
    // The focus number comes from the index, not from the order of the pushes: swatch 0 gets 17
    // and swatch 4 gets 21.
    for (int i = 4; i >= 0; --i) {
        out.push_back(
            member("Picture2", i, swatches[i].left, 7320, 975, 975, swatches[i].colour, 17 + i));
        out.back().role = i == 4 ? "選択色" : "色見本 " + std::to_string(i + 1);
    }
}

void addBoard(std::vector<Control>& out) {
    for (int i = 15; i >= 0; --i) {
        // For i = 6, row 1 and column 2 give left 480 + 3360 = 3840 and top 600 + 1560 = 2160.
        // Each cell is 15 units larger than the step to the next, so neighbours overlap by that
        // much.
        const int row = i / 4, column = i % 4;
        // Board cells start in the face colour, not the empty grey only a set-up paints.
        out.push_back(member("Picture1", i, 480 + 1680 * column, 600 + 1560 * row, 1695, 1575,
                             std::nullopt, i));
        out.back().role = "マス " + cellName(i);

        // True for cells 0, 5, 10 and 15 on one diagonal and 3, 6, 9 and 12 on the other; their
        // answers start in light green.
        const bool onDiagonal = row == column || row + column == 3;
        // Answers are not all of one size: those in column 0, and those in the lower two rows
        // except the last column, are wider, and the lower two rows are taller.
        const int width = column == 0 || (row >= 2 && column < 3) ? 1455 : 1335;
        const int height = row < 2 ? 1215 : 1335;
        Control answer =
            member("Picture3", i, 120, 120, width, height,
                   onDiagonal ? std::optional(core::LightGreen) : std::nullopt, 25 + i);
        // Places the answer inside cell i, so its 120, 120 counts from that cell and layOutAt adds
        // the cell's border to it. The cell is pushed just before its answer, so a walk through
        // the table meets the container first.
        answer.container = i;
        answer.role = "答え " + cellName(i);
        out.push_back(answer);
    }
}

// Focus numbers run from 0 to 58 over the whole table, each used once: 0 to 15 for the cells, 16
// for Command1, 17 to 21 for the swatches, 25 to 40 for the answers, the rest for single controls.
std::vector<Control> buildControls() {
    using enum Kind;
    const Font gothic11{PGothic, 11.25};
    const Font gothic14{PGothic, 14.25};
    const Font defaultFont{};

    std::vector<Control> c;
    c.push_back(single("Picture4", PictureBox, 12480, 6240, 1455, 1935, 53));
    c.back().role = "絵";
    // The table keeps only a pointer; Cover lives as long as the program, so it stays valid.
    // back() means the control just pushed, so such lines must directly follow their push.
    c.back().picture = &Cover;
    c.push_back(spoken(styled(single("Text3", TextBox, 9840, 840, 4095, 855, 49), White,
                              core::Green, {PGothic, 36, true}, Align::Centre, ""),
                       "経過時間"));
    c.push_back(spoken(styled(single("Text2", TextBox, 11040, 3120, 375, 375, 45), White,
                              std::nullopt, gothic11, Align::Centre, ""),
                       "お手つき回数"));
    c.push_back(spoken(styled(single("Text1", TextBox, 10200, 2160, 615, 420, 44), White,
                              std::nullopt, gothic14, Align::Centre, "1"),
                       "問題番号"));
    // Far more than any number needs, and short enough that a huge paste cannot hold the window
    // up: laying out Qt's own limit of 32767 characters in mixed scripts takes a second.
    c.back().maxLength = 1024;
    // The button shows only a triangle, so the spoken name and description say in words what it
    // does.
    c.push_back(spoken(styled(single("Command4", Button, 11640, 2520, 255, 255, 43), std::nullopt,
                              std::nullopt, defaultFont, Align::Centre, "▼"),
                       "問題番号を下げる", "問題番号を１つ下げます。１まで下げられます。"));
    c.push_back(spoken(styled(single("Command3", Button, 11640, 2160, 255, 255, 42), std::nullopt,
                              std::nullopt, defaultFont, Align::Centre, "▲"),
                       "問題番号を上げる", "問題番号を１つ上げます。１００まで上げられます。"));
    c.push_back(styled(single("Command2", Button, 12480, 2880, 1095, 615, 41), std::nullopt,
                       std::nullopt, defaultFont, Align::Centre, "解答を見る"));
    addSwatches(c);
    c.push_back(styled(single("Command1", Button, 12480, 2040, 1095, 735, 16), core::Red,
                       std::nullopt, defaultFont, Align::Centre, "問題セット"));
    addBoard(c);

    c.push_back(styled(single("Label14", Label, 7560, 5160, 4815, 3015, 58), 0x00E0E0E0, 0x0000C0C0,
                       {Pop, 15.75}, Align::Left, HowToPlay));
    c.push_back(styled(single("Label13", Label, 240, 9960, 14415, 375, 57), std::nullopt,
                       0x00008080, gothic11, Align::Left,
                       "このパズルは、どなたでも自由に遊んでいただけます。"));
    // The text colour 0x000080FF is red 255, green 128, blue 0: an orange.
    c.push_back(styled(single("Label12", Label, 240, 9480, 3255, 255, 56), std::nullopt, 0x000080FF,
                       gothic11, Align::Left, "ご意見ご感想はこちらまで"));
    // Where comments go: the project's home page, or nothing while it has none.
    c.push_back(styled(single("Label11", Label, 240, 9720, 10575, 375, 55), std::nullopt,
                       0x00008000, gothic11, Align::Left, IRODORI_HOMEPAGE));
    c.push_back(styled(single("Label10", Label, 120, 8400, 14175, 495, 54), std::nullopt,
                       0x0000C000, gothic11, Align::Left, ""));
    c.push_back(styled(single("Label9", Label, 600, 120, 6495, 375, 52), 0x00FFC0FF, core::Red,
                       {PGothic, 14.25, false, true}, Align::Centre,
                       "認知症予防にイロドリパズルＫＴ２７Ｑ（全１０問）"));
    c.push_back(styled(single("Label8", Label, 7560, 120, 6495, 495, 51), 0x00C0FFFF, core::Green,
                       {PGothic, 18}, Align::Centre, "mokume-zギャラリー　パズルコーナー"));
    c.push_back(styled(single("Label7", Label, 8040, 1080, 1575, 495, 50), std::nullopt, core::Red,
                       {Mincho, 20.25, true}, Align::Centre, "time"));
    c.push_back(styled(single("Label6", Label, 120, 8880, 13575, 615, 48), core::LightGreen,
                       0x00FF8080, {PGothic, 14.25, true}, Align::Left, label6Text()));
    c.push_back(styled(single("Label5", Label, 6120, 6960, 975, 255, 47), std::nullopt,
                       std::nullopt, gothic11, Align::Left, "　選択色"));
    c.push_back(styled(single("Label2", Label, 2280, 7080, 2295, 255, 46), std::nullopt,
                       std::nullopt, gothic11, Align::Centre, "使用する色（４色）"));
    // In the free faces these frame texts run a few pixels wider than their boxes and would wrap
    // around the text boxes they frame; slightly tighter spacing keeps each on one line.
    c.push_back(styled(single("Label4", Label, 9600, 3240, 2295, 375, 24), std::nullopt,
                       std::nullopt, {PGothic, 11.25, false, false, -0.75}, Align::Left,
                       "お手つき回数　　　　回"));
    c.push_back(styled(single("Label3", Label, 7560, 3840, 6495, 1215, 23), 0x00FFC0C0, 0x000000C0,
                       {PGothic, 20.25, true}, Align::Left, ""));
    // The four wide blanks leave a gap for Text1, whose box runs from 10200 to 10815 inside this
    // label's 9720 to 11415. Moving either one, or changing the blanks, puts the number over the
    // characters.
    c.push_back(styled(single("Label1", Label, 9720, 2280, 1695, 495, 22), std::nullopt,
                       std::nullopt, {PGothic, 15.75, false, false, -2.5}, Align::Left,
                       "第　　　　問"));
    return c;
}

} // namespace

std::string memberId(const std::string& name, int index) {
    std::string id = name;
    return id.append("(").append(std::to_string(index)).append(")");
}

// Zero is a real index, so only a negative one marks a control that stands alone: index 0 gives
// "Picture1(0)".
std::string Control::id() const { return index < 0 ? name : memberId(name, index); }

// Built at the first call and then kept unchanged, so references into the table stay valid while
// the program runs. C++ makes the first call's set-up happen once even when threads race for it.
const std::vector<Control>& controls() {
    static const std::vector<Control> all = buildControls();
    return all;
}

} // namespace ui
