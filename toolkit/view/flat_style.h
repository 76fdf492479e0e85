// The application's style with flat edit fields: a face and a one-pixel frame, as the buttons and
// drop-downs draw themselves, instead of the style's antialiased rounded panel, which cost as much
// to draw as the field's text.
#pragma once

#include <QProxyStyle>

namespace view {

class FlatStyle final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace view
