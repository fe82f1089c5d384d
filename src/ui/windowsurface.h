// The control operations of the play logic, realised on the window's widgets.
#pragma once

#include "surface.h"

#include <array>

// Passes the reads and writes that the play logic makes through core::Surface on to Qt widgets, a
// timer and the bell. Controls is a table of plain pointers to those objects, and WindowSurface
// keeps references to the table and the bell, so both must outlive it. The calls use the pointers
// without a null check, so a control must be filled in before the first call that reaches it.
class QLabel;
class QLineEdit;
class QTimer;

namespace ui {

class PictureBox;
class Bell;

class WindowSurface : public core::Surface {
public:
    struct Controls {
        // An index is used as it comes, with no bounds check, so it must lie below the size of its
        // array.
        std::array<PictureBox*, core::BoardCellCount> picture1{};
        std::array<PictureBox*, core::SwatchCount> picture2{};
        std::array<PictureBox*, core::BoardCellCount> picture3{};
        QLineEdit* text1 = nullptr;
        QLineEdit* text2 = nullptr;
        QLineEdit* text3 = nullptr;
        QLabel* label3 = nullptr;
        QLabel* label14 = nullptr;
        QTimer* timer1 = nullptr;
    };

    // Keeps a reference: the window fills in the controls after this is made.
    WindowSurface(const Controls& controls, Bell& bell) : controls_(controls), bell_(bell) {}

    core::Colour picture1Colour(int i) const override;
    void setPicture1Colour(int i, core::Colour c) override;
    core::Colour picture2Colour(int i) const override;
    void setPicture2Colour(int i, core::Colour c) override;
    core::Colour picture3Colour(int i) const override;
    void setPicture3Colour(int i, core::Colour c) override;
    bool picture3Visible(int i) const override;
    void setPicture3Visible(int i, bool visible) override;

    std::string text1() const override;
    void setText1(const std::string& text) override;
    void setText2(const std::string& text) override;
    void setText3(const std::string& text) override;
    void setLabel3(const std::string& text) override;
    void setLabel14Visible(bool visible) override;
    // A period above 0 starts the timer again from a full interval, even when it is already
    // running.
    void setTimer1Period(std::int32_t milliseconds) override;
    void beep() override;

private:
    // A copy would hold the nulls set above for good, since the pointers arrive later.
    const Controls& controls_;
    Bell& bell_;
};

} // namespace ui
