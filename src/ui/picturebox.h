// A coloured cell with a classic sunken border that reports presses and clicks.
#pragma once

#include "colour.h"
#include "layout.h"

#include <QImage>
#include <QWidget>

namespace ui {

// Its background is exactly the stored 0x00BBGGRR colour. A click is a primary-button press and
// release inside the box; any button's press is reported on its own, and the second press of a
// double-click is neither. A double-click counts only when both presses fell on this box. It
// swallows every mouse event, so a visible child box shields its parent.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int BorderWidth = BoxBorderWidth; // children sit inside it; at full size

    explicit PictureBox(QWidget* parent = nullptr);

    core::Colour colour() const { return colour_; }
    void setColour(core::Colour colour);

    // What a screen reader says before the colour's name, e.g. "マス 1行 2列"; while the box is
    // hidden it says only that.
    void setRole(const QString& role);

    void setVisible(bool visible) override;

    // A picture drawn over the colour from the inner top-left corner, cut off at the border.
    void setPicture(const QImage& picture);

    // The sunken edge, BorderWidth unless a smaller window has a thinner one: 1 or 2.
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);

    // The colour the box shows where none was set: the style's face colour.
    static core::Colour faceColour();

signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void updateAccessibleName();

    core::Colour colour_;
    QImage picture_;
    int borderWidth_ = BorderWidth;
    QString role_;
    bool clickPending_ = false;
};

// 0x00BBGGRR to Qt's colour and back.
QColor toQColor(core::Colour colour);
core::Colour fromQColor(const QColor& colour);

// The colour's name as a player would say it, for screen readers.
QString colourName(core::Colour colour);

} // namespace ui
