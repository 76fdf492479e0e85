// Colours shared by the controls that draw themselves flat instead of through the style.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>

namespace view {

// The edge of a flat control on a face of this colour.
inline QColor FlatBorder(const QColor& face) {
    return face.darker(150);
}

// A one-pixel frame just inside area, as four fills: a drawn rectangle goes through the pen's
// stroker, several times dearer.
inline void FrameRect(QPainter& painter, const QRect& area, const QBrush& colour) {
    if (area.width() < 2 || area.height() < 2) {
        painter.fillRect(area, colour);
        return;
    }
    painter.fillRect(area.left(), area.top(), area.width(), 1, colour);
    painter.fillRect(area.left(), area.bottom(), area.width(), 1, colour);
    painter.fillRect(area.left(), area.top() + 1, 1, area.height() - 2, colour);
    painter.fillRect(area.right(), area.top() + 1, 1, area.height() - 2, colour);
}

// The disabled form of a text role. A skin's text colour is set for every colour group, so when
// the disabled one is no different it is faded half-way into the background.
inline QColor DisabledText(const QPalette& palette, QPalette::ColorRole role,
                           const QColor& background) {
    const QColor disabled = palette.color(QPalette::Disabled, role);
    if (disabled != palette.color(QPalette::Active, role)) return disabled;
    return QColor((disabled.red() + background.red()) / 2,
                  (disabled.green() + background.green()) / 2,
                  (disabled.blue() + background.blue()) / 2);
}

}  // namespace view
