#include "toolkit/view/combo_widget.h"

#include <QPainter>
#include <QWheelEvent>

#include "toolkit/view/flat_look.h"

namespace view {

namespace {

constexpr int kTextInset = 4;

}  // namespace

void ComboWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    const QPalette& colours = palette();
    const QColor field = colours.color(isEnabled() ? QPalette::Base : QPalette::Button);
    painter.fillRect(area, field);
    FrameRect(painter, area,
              hasFocus() ? colours.color(QPalette::Highlight)
                         : FlatBorder(colours.color(QPalette::Button)));

    const QColor ink =
        isEnabled() ? colours.color(QPalette::Text) : DisabledText(colours, QPalette::Text, field);
    const QRect zone(area.right() - kArrowZone + 1, area.top(), kArrowZone, area.height());
    const QRect textBox(area.left() + kTextInset, area.top() + 1,
                        zone.left() - area.left() - kTextInset, area.height() - 2);
    if (textBox.width() > 0) {
        painter.setPen(ink);
        const QString text = currentText();
        const QFontMetrics metrics = fontMetrics();
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.horizontalAdvance(text) <= textBox.width()
                             ? text
                             : metrics.elidedText(text, Qt::ElideRight, textBox.width()));
    }
    PaintArrow(painter, zone, Qt::DownArrow, ink);
}

void ComboWidget::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

}  // namespace view
