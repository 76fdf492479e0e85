// Colours shared by the controls that draw themselves flat instead of through the style.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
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

// A small solid triangle in the middle of zone, pointing as arrow says, drawn without antialiasing.
inline void PaintArrow(QPainter& painter, const QRect& zone, Qt::ArrowType arrow,
                       const QColor& colour) {
    constexpr int kHalf = 3;  // the triangle is 2 * kHalf + 1 across and kHalf + 1 deep
    const QPoint centre = zone.center();
    QPolygon shape;
    switch (arrow) {
        case Qt::UpArrow: {
            const QPoint tip(centre.x(), centre.y() - kHalf / 2 - 1);
            shape = {tip + QPoint(-kHalf, kHalf), tip + QPoint(kHalf, kHalf), tip};
            break;
        }
        case Qt::LeftArrow: {
            const QPoint tip(centre.x() - kHalf / 2 - 1, centre.y());
            shape = {tip + QPoint(kHalf, -kHalf), tip + QPoint(kHalf, kHalf), tip};
            break;
        }
        case Qt::RightArrow: {
            const QPoint tip(centre.x() + kHalf / 2, centre.y());
            shape = {tip + QPoint(-kHalf, -kHalf), tip + QPoint(-kHalf, kHalf), tip};
            break;
        }
        default: {
            const QPoint tip(centre.x(), centre.y() + kHalf / 2);
            shape = {tip + QPoint(-kHalf, -kHalf), tip + QPoint(kHalf, -kHalf), tip};
            break;
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawPolygon(shape);
    painter.restore();
}

}  // namespace view
