#include "toolkit/view/flat_style.h"

#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>

#include "toolkit/view/flat_look.h"

namespace view {

namespace {

void PaintFrame(const QStyleOption& option, QPainter& painter) {
    const bool focused = (option.state & QStyle::State_HasFocus) != 0;
    FrameRect(painter, option.rect,
              focused ? option.palette.color(QPalette::Highlight)
                      : FlatBorder(option.palette.color(QPalette::Button)));
}

// A scroll bar's arrow button or handle: darker while pressed.
void PaintKnob(QPainter& painter, const QRect& area, const QPalette& colours, bool pressed) {
    if (!area.isValid()) return;
    const QColor face = colours.color(QPalette::Button);
    painter.fillRect(area, pressed ? face.darker(115) : face);
    FrameRect(painter, area, FlatBorder(face));
}

}  // namespace

void FlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr || painter == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPalette& colours = bar->palette;
    painter->fillRect(bar->rect, colours.color(QPalette::Window));
    const bool enabled = (bar->state & State_Enabled) != 0;
    const bool vertical = bar->orientation == Qt::Vertical;
    auto pressed = [bar](SubControl part) {
        return (bar->state & State_Sunken) != 0 && (bar->activeSubControls & part) != 0;
    };
    struct Button {
        SubControl part;
        Qt::ArrowType arrow;
        bool atEnd;  // nothing left to scroll that way
    };
    const Button buttons[] = {
        {SC_ScrollBarSubLine, vertical ? Qt::UpArrow : Qt::LeftArrow,
         bar->sliderValue <= bar->minimum},
        {SC_ScrollBarAddLine, vertical ? Qt::DownArrow : Qt::RightArrow,
         bar->sliderValue >= bar->maximum},
    };
    for (const Button& button : buttons) {
        const QRect area = subControlRect(CC_ScrollBar, bar, button.part, widget);
        PaintKnob(*painter, area, colours, pressed(button.part));
        const QColor face = colours.color(QPalette::Button);
        const QColor ink = enabled && !button.atEnd
                               ? colours.color(QPalette::ButtonText)
                               : DisabledText(colours, QPalette::ButtonText, face);
        if (area.isValid()) PaintArrow(*painter, area, button.arrow, ink);
    }
    if (enabled && bar->maximum > bar->minimum) {
        PaintKnob(*painter, subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget), colours,
                  pressed(SC_ScrollBarSlider));
    }
}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    if (option == nullptr || painter == nullptr) return;
    switch (element) {
        case PE_PanelLineEdit: {
            // The option's palette is already that of the field's state (disabled, inactive).
            painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
            const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            if (frame != nullptr && frame->lineWidth > 0) PaintFrame(*option, *painter);
            return;
        }
        case PE_FrameLineEdit:
            PaintFrame(*option, *painter);
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

}  // namespace view
