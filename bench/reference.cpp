// The floor the game's start-up is measured against: its window's widgets, fonts and texts, no
// game.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace {

enum class Kind { Box, Label, Text, Button };

struct Item {
    Kind kind;
    int x, y, w, h;       // pixels, in the parent's area
    int parent = -1;      // index of the board cell that holds it
    std::int64_t bg = -1; // 0x00BBGGRR, or -1 for the style's colour
    std::int64_t fg = -1;
    const char* family = nullptr; // nullptr: the default user-interface font
    double points = 9;
    bool bold = false, italic = false, centre = false;
    QString text{};
    double spacing = 0; // pixels added to each advance, as the game keeps two labels on one line
};

constexpr const char* Gothic = "IPAPGothic";

QColor bgr(std::int64_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QString label6Text() {
    QString s = QStringLiteral("　イロドリパズルＫＴ２７Ｑ　（全１０問）");
    s += QString(3, QChar(0x3000)) + QString(41, u' ') + QString(8, QChar(0x3000)) +
         QString(17, u' ');
    s += QStringLiteral(
        "　ルール　　４Ｘ４の１６個のコマの縦・横・対角線の４コマに４色の色が重複しない"
        "ように１色ずつ入ります。");
    return s;
}

constexpr const char* HowToPlay =
    "　１０問の問題があります。▲▼ボタンで問題番号を選び問題をセットします。答えが分かったら下の"
    "４色からその色を選び答えのマスをクリックします。正解なら選択色が表示されます。間違っていると"
    "お手つきになります。どの問題もお手つきなしで１分以内にできるまでやりましょう。";

// In the game's focus order, so that the same control takes the focus when the window opens.
std::vector<Item> items() {
    using enum Kind;
    std::vector<Item> v;
    for (int i = 0; i < 16; ++i)
        v.push_back({Box, 32 + 112 * (i % 4), 40 + 104 * (i / 4), 113, 105});
    v.push_back(
        {Button, 832, 136, 73, 49, -1, 0x0000FF, -1, nullptr, 9, false, false, true, "問題セット"});
    constexpr int swatchX[] = {56, 136, 216, 296, 408};
    constexpr std::int64_t swatchColour[] = {0x0000FF, 0xFF0000, 0x00FFFF, 0x00C000, 0xC0C0C0};
    for (int i = 0; i < 5; ++i)
        v.push_back({Box, swatchX[i], 488, 65, 65, -1, swatchColour[i]});
    v.push_back({Label, 648, 152, 113, 33, -1, -1, -1, Gothic, 15.75, false, false, false,
                 "第　　　　問", -2.5});
    v.push_back({Label, 504, 256, 433, 81, -1, 0xFFC0C0, 0x0000C0, Gothic, 20.25, true});
    v.push_back({Label, 640, 216, 153, 25, -1, -1, -1, Gothic, 11.25, false, false, false,
                 "お手つき回数　　　　回", -0.75});
    for (int i = 0; i < 16; ++i) {
        const int row = i / 4, column = i % 4;
        const bool diagonal = row == column || row + column == 3;
        v.push_back({Box, 8, 8, column == 0 || (row >= 2 && column < 3) ? 97 : 89,
                     row < 2 ? 81 : 89, i, diagonal ? 0xC0FFC0 : -1});
    }
    v.push_back(
        {Button, 832, 192, 73, 41, -1, -1, -1, nullptr, 9, false, false, true, "解答を見る"});
    v.push_back({Button, 776, 144, 17, 17, -1, -1, -1, nullptr, 9, false, false, true, "▲"});
    v.push_back({Button, 776, 168, 17, 17, -1, -1, -1, nullptr, 9, false, false, true, "▼"});
    v.push_back({Text, 680, 144, 41, 28, -1, 0xFFFFFF, -1, Gothic, 14.25, false, false, true, "1"});
    v.push_back({Text, 736, 208, 25, 25, -1, 0xFFFFFF, -1, Gothic, 11.25, false, false, true});
    v.push_back({Label, 152, 472, 153, 17, -1, -1, -1, Gothic, 11.25, false, false, true,
                 "使用する色（４色）"});
    v.push_back(
        {Label, 408, 464, 65, 17, -1, -1, -1, Gothic, 11.25, false, false, false, "　選択色"});
    v.push_back({Label, 8, 592, 905, 41, -1, 0xC0FFC0, 0xFF8080, Gothic, 14.25, true, false, false,
                 label6Text()});
    v.push_back({Text, 656, 56, 273, 57, -1, 0xFFFFFF, 0x00C000, Gothic, 36, true, false, true,
                 " 0: 0:-1"});
    v.push_back(
        {Label, 536, 72, 105, 33, -1, -1, 0x0000FF, "IPAMincho", 20.25, true, false, true, "time"});
    v.push_back({Label, 504, 8, 433, 33, -1, 0xC0FFFF, 0x00C000, Gothic, 18, false, false, true,
                 "mokume-zギャラリー　パズルコーナー"});
    v.push_back({Label, 40, 8, 433, 25, -1, 0xFFC0FF, 0x0000FF, Gothic, 14.25, false, true, true,
                 "認知症予防にイロドリパズルＫＴ２７Ｑ（全１０問）"});
    v.push_back({Box, 832, 416, 97, 129});
    v.push_back({Label, 8, 560, 945, 33, -1, -1, 0x00C000, Gothic, 11.25});
    v.push_back({Label, 16, 648, 705, 25, -1, -1, 0x008000, Gothic, 11.25});
    v.push_back({Label, 16, 632, 217, 17, -1, -1, 0x0080FF, Gothic, 11.25, false, false, false,
                 "ご意見ご感想はこちらまで"});
    v.push_back({Label, 16, 664, 961, 25, -1, -1, 0x008080, Gothic, 11.25, false, false, false,
                 "このパズルは、どなたでも自由に遊んでいただけます。"});
    v.push_back({Label, 504, 344, 321, 201, -1, 0xE0E0E0, 0x00C0C0, "MotoyaLMaru", 15.75, false,
                 false, false, HowToPlay});
    return v;
}

QWidget* make(const Item& item, QWidget* parent) {
    switch (item.kind) {
    case Kind::Box: {
        auto* box = new QFrame(parent);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setLineWidth(2);
        box->setFocusPolicy(Qt::StrongFocus); // the game's cells take the focus too
        return box;
    }
    case Kind::Label: {
        auto* label = new QLabel(item.text, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignTop | (item.centre ? Qt::AlignHCenter : Qt::AlignLeft));
        label->setAutoFillBackground(true);
        return label;
    }
    case Kind::Text: {
        auto* edit = new QLineEdit(item.text, parent);
        edit->setFrame(true);
        if (item.centre)
            edit->setAlignment(Qt::AlignCenter);
        return edit;
    }
    case Kind::Button:
        return new QPushButton(item.text, parent);
    }
    return nullptr;
}

void style(QWidget* w, const Item& item) {
    w->setGeometry(item.x, item.y, item.w, item.h);
    if (item.family) {
        QFont font(QString::fromLatin1(item.family));
        font.setPointSizeF(item.points);
        font.setBold(item.bold);
        font.setItalic(item.italic);
        if (item.spacing != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, item.spacing);
        w->setFont(font);
    }
    if (item.bg >= 0 || item.fg >= 0) {
        QPalette pal = w->palette();
        const QPalette::ColorRole back = item.kind == Kind::Text     ? QPalette::Base
                                         : item.kind == Kind::Button ? QPalette::Button
                                                                     : QPalette::Window;
        const QPalette::ColorRole fore = item.kind == Kind::Text     ? QPalette::Text
                                         : item.kind == Kind::Button ? QPalette::ButtonText
                                                                     : QPalette::WindowText;
        if (item.bg >= 0) {
            pal.setColor(back, bgr(item.bg));
            w->setAutoFillBackground(item.kind == Kind::Box || item.kind == Kind::Label);
        }
        if (item.fg >= 0)
            pal.setColor(fore, bgr(item.fg));
        w->setPalette(pal);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QString::fromLatin1(Gothic), 9)); // the buttons' face

    QWidget window;
    window.setWindowTitle(QStringLiteral("参照ウィンドウ"));
    window.setFixedSize(954, 701);

    std::vector<QWidget*> made;
    for (const Item& item : items()) {
        QWidget* w = make(item, item.parent < 0 ? &window : made.at(item.parent));
        style(w, item);
        made.push_back(w);
    }
    // The game has its clock's timer; here it exists and never runs.
    QTimer timer;
    timer.setInterval(100);

    window.show();
    return app.exec();
}
