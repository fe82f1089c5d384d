// The surface over the real widgets.
#include "windowsurface.h"

#include "bell.h"
#include "picturebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace ui {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

core::Colour WindowSurface::picture1Colour(int i) const { return controls_.picture1[i]->colour(); }

void WindowSurface::setPicture1Colour(int i, core::Colour c) {
    controls_.picture1[i]->setColour(c);
}

core::Colour WindowSurface::picture2Colour(int i) const { return controls_.picture2[i]->colour(); }

void WindowSurface::setPicture2Colour(int i, core::Colour c) {
    controls_.picture2[i]->setColour(c);
}

core::Colour WindowSurface::picture3Colour(int i) const { return controls_.picture3[i]->colour(); }

void WindowSurface::setPicture3Colour(int i, core::Colour c) {
    controls_.picture3[i]->setColour(c);
}

bool WindowSurface::picture3Visible(int i) const {
    // Asked of the widget itself, so a window not yet shown still answers as it will show.
    return !controls_.picture3[i]->isHidden();
}

void WindowSurface::setPicture3Visible(int i, bool visible) {
    controls_.picture3[i]->setVisible(visible);
}

std::string WindowSurface::text1() const { return controls_.text1->text().toStdString(); }

void WindowSurface::setText1(const std::string& text) { controls_.text1->setText(fromUtf8(text)); }

void WindowSurface::setText2(const std::string& text) { controls_.text2->setText(fromUtf8(text)); }

void WindowSurface::setText3(const std::string& text) { controls_.text3->setText(fromUtf8(text)); }

void WindowSurface::setLabel3(const std::string& text) {
    controls_.label3->setText(fromUtf8(text));
}

void WindowSurface::setLabel14Visible(bool visible) { controls_.label14->setVisible(visible); }

void WindowSurface::setTimer1Period(std::int32_t milliseconds) {
    // A QTimer with interval 0 would fire on every pass of the event loop; 0 means stopped here.
    if (milliseconds <= 0)
        controls_.timer1->stop();
    else
        controls_.timer1->start(milliseconds);
}

void WindowSurface::beep() { bell_.beep(); }

} // namespace ui
