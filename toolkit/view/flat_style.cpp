#include "toolkit/view/flat_style.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include "toolkit/view/flat_look.h"

namespace view {

namespace {

void PaintFrame(const QStyleOption& option, QPainter& painter) {
    const bool focused = (option.state & QStyle::State_HasFocus) != 0;
    FrameRect(painter, option.rect,
              focused ? option.palette.color(QPalette::Highlight)
                      : FlatBorder(option.palette.color(QPalette::Button)));
}

}  // namespace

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
