// The application's style with flat edit fields and scroll bars: faces and one-pixel frames, as
// the buttons and drop-downs draw themselves. The style's own are antialiased rounded panels,
// which cost as much to draw as the field's text, and gradients, which Qt fills on a pool of
// threads it first has to start. Sizes, hit tests and behaviour stay the style's.
#pragma once

#include <QProxyStyle>

namespace view {

class FlatStyle final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace view
