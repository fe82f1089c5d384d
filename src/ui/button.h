// A push button whose text shows whole in a window scaled down far enough that the style's own
// edge and margins would leave it no room.
#pragma once

#include <QPushButton>

namespace ui {

class Button : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // Whether the text is drawn over the whole button, edge included, rather than inside it.
    void setTight(bool tight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool tight_ = false;
};

} // namespace ui
