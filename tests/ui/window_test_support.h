// Helpers the window tests share: finding controls and reading back what they show.
#pragma once

#include "form1.h"
#include "picturebox.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace support {

inline std::string cell(const char* name, int i) {
    return std::string(name) + "(" + std::to_string(i) + ")";
}

inline ui::PictureBox* box(const ui::Form1& w, const char* name, int i) {
    return qobject_cast<ui::PictureBox*>(w.control(cell(name, i)));
}

template <typename T> T* as(const ui::Form1& w, const char* id) {
    return qobject_cast<T*>(w.control(id));
}

inline QString text(const ui::Form1& w, const char* id) {
    if (auto* edit = as<QLineEdit>(w, id))
        return edit->text();
    if (auto* label = as<QLabel>(w, id))
        return label->text();
    return {};
}

// The centre of a control, in the window's coordinates.
inline QPoint centreOf(const ui::Form1& w, const std::string& id) {
    QWidget* c = w.control(id);
    return c->mapTo(&w, c->rect().center());
}

// What the window shows at a point in its own (logical) coordinates, as 0x00BBGGRR.
inline core::Colour pixelAt(const QImage& shot, QPoint p) {
    const qreal ratio = shot.devicePixelRatio();
    const QPoint device(qRound((p.x() + 0.5) * ratio - 0.5), qRound((p.y() + 0.5) * ratio - 0.5));
    return ui::fromQColor(shot.pixelColor(device));
}

} // namespace support
