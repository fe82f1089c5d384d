// What the browser build needs to know of the window, from the layout and the play logic:
//   window_facts texts PGothic|Mincho|Pop   every text drawn in that face of the layout, one a line
//   window_facts boxes                      every control's box in twips, as JSON
//   window_facts caption                    the window's caption
// The build cuts its faces down to the characters of the texts and titles the page with the
// caption; its font test checks the cut faces against the texts, and the page's test finds the
// controls by the boxes.
#include "fake_surface.h"
#include "layout.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

// Every text the play logic writes into the message line, by reaching each of its endings.
std::set<std::string> messages() {
    std::set<std::string> seen;
    fake::Table table;
    table.setUp("1");
    seen.insert(table.surface.label3); // the standing line
    for (int k = 0; k < 10; ++k)
        table.game.PlaceColor(0); // no colour chosen: wrong
    seen.insert(table.surface.label3);
    table.setUp("1");
    for (int cell = 0; cell < 16; ++cell)
        if (table.surface.board[cell] == core::EmptyColour)
            table.playRight(cell);
    seen.insert(table.surface.label3);
    table.setUp("1");
    table.ticks(61);
    table.game.PlaceColor(0);
    seen.insert(table.surface.label3);
    return seen;
}

void printTexts(const std::string& face) {
    std::set<std::string> texts;
    for (const ui::Control& c : ui::controls()) {
        // Controls of no face of their own (the buttons) take the application's, the Gothic.
        const std::string family = c.font.family ? c.font.family : ui::PGothic;
        if (family == face && !c.text.empty())
            texts.insert(c.text);
    }
    if (face == ui::PGothic) {
        texts.merge(messages());
        // What a player may type into the text boxes: ASCII, and the full-width digits, signs,
        // point and exponents of a Japanese input method.
        std::string ascii;
        for (char c = ' '; c <= '~'; ++c)
            ascii += c;
        texts.insert(ascii);
        texts.insert("０１２３４５６７８９＋－．Ｅｅ−　");
    }
    for (const std::string& text : texts)
        std::printf("%s\n", text.c_str());
}

void printBoxes() {
    std::printf("{\n  \"client\": [%d, %d],\n  \"twipsPerPixel\": %d,\n  \"controls\": {",
                ui::ClientWidth, ui::ClientHeight, ui::TwipsPerPixel);
    const char* separator = "\n";
    for (const ui::Control& c : ui::controls()) {
        const ui::TwipsBox box = ui::boxInWindow(c);
        std::printf("%s    \"%s\": [%d, %d, %d, %d]", separator, c.id().c_str(), box.left, box.top,
                    box.width, box.height);
        separator = ",\n";
    }
    std::printf("\n  }\n}\n");
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "texts" && argc == 3) {
        const std::string name = argv[2];
        const char* face = name == "PGothic"  ? ui::PGothic
                           : name == "Mincho" ? ui::Mincho
                           : name == "Pop"    ? ui::Pop
                                              : nullptr;
        if (face) {
            printTexts(face);
            return 0;
        }
    } else if (what == "boxes" && argc == 2) {
        printBoxes();
        return 0;
    } else if (what == "caption" && argc == 2) {
        std::printf("%s\n", ui::WindowCaption);
        return 0;
    }
    std::fprintf(stderr, "usage: window_facts texts PGothic|Mincho|Pop | boxes | caption\n");
    return 2;
}
