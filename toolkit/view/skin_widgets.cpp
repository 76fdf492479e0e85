#include "toolkit/view/skin_widgets.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <optional>

#include "toolkit/view/flat_look.h"

namespace view {

void HasBackdrop::SetBackdrop(const Backdrop& backdrop) {
    backdrop_ = backdrop;
    BackdropChanged();
}

void HasBackdrop::PaintBackdrop(QWidget& widget) const {
    if (!backdrop_.colour.isValid() && backdrop_.image.isNull()) return;
    // This painter ends when the method returns, before the caller's base class opens its own; Qt
    // does not allow two active painters on one widget.
    QPainter painter(&widget);
    if (backdrop_.colour.isValid()) painter.fillRect(widget.rect(), backdrop_.colour);
    // The image goes over the colour, so the colour shows through only where the image is
    // transparent.
    if (!backdrop_.image.isNull()) painter.drawPixmap(widget.rect(), backdrop_.image);
}

void HasBackdrop::ShowBackdrop(QWidget& widget) const {
    widget.setAttribute(Qt::WA_OpaquePaintEvent,
                        backdrop_.colour.isValid() && backdrop_.colour.alpha() == 255);
    widget.update();
}

void PanelWidget::paintEvent(QPaintEvent*) {
    PaintBackdrop(*this);
}

void LabelWidget::paintEvent(QPaintEvent* event) {
    PaintBackdrop(*this);
    QLabel::paintEvent(event);
}

namespace {

// The opaque colour that shows where widget paints nothing: its own backdrop's or, without one,
// that of the nearest widget above it that paints one. None where a picture or a translucent
// colour lies beneath.
std::optional<QColor> OpaqueColourBeneath(const QWidget& widget) {
    for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget()) {
        const auto* painted = dynamic_cast<const HasBackdrop*>(at);
        if (painted == nullptr) return std::nullopt;
        const Backdrop& backdrop = painted->GetBackdrop();
        if (!backdrop.image.isNull()) return std::nullopt;
        if (!backdrop.colour.isValid()) continue;
        if (backdrop.colour.alpha() != 255) return std::nullopt;
        return backdrop.colour;
    }
    return std::nullopt;
}

QColor Blend(const QColor& under, const QColor& over) {
    const int a = over.alpha();
    auto mix = [a](int u, int o) { return (o * a + u * (255 - a) + 127) / 255; };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
}

}  // namespace

void GroupBoxWidget::paintEvent(QPaintEvent*) {
    PaintBackdrop(*this);
    // Frame and title are drawn here, where the style has them: its own frame is a picture, and
    // reading the first picture makes Qt load every image plugin, the dearest step of the first
    // frame.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    constexpr int kTitleGap = 3;
    const int titleHeight =
        title().isEmpty() ? 0
                          : std::max(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight),
                                     option.fontMetrics.height());
    frame.setTop(frame.top() + titleHeight + kTitleGap);
    QPainter painter(this);
    // Over a known colour the light tint is filled opaque: Qt spreads large translucent fills over
    // a pool of threads, which it first has to start.
    const QColor tint(255, 255, 255, 64);
    const std::optional<QColor> beneath = OpaqueColourBeneath(*this);
    painter.fillRect(frame.adjusted(1, 1, -1, -1), beneath ? Blend(*beneath, tint) : tint);
    FrameRect(painter, frame, palette().color(QPalette::Window).darker(125));
    if (!title().isEmpty()) {
        style()->drawItemText(&painter, label, int(option.textAlignment) | Qt::TextShowMnemonic,
                              palette(), isEnabled(), title(), QPalette::WindowText);
    }
}

void ButtonWidget::SetTextAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void ButtonWidget::BackdropChanged() {
    // The colour tints the face; with an image there is no face, and the colour lies under it.
    const Backdrop& backdrop = GetBackdrop();
    QPalette colours = palette();
    colours.setColor(QPalette::Button, backdrop.colour.isValid()
                                           ? backdrop.colour
                                           : QPalette().color(QPalette::Button));
    setPalette(colours);
    update();
}

void ButtonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (GetBackdrop().image.isNull()) {
        PaintFlat(painter);
    } else {
        PaintOnImage(painter);
    }
}

// The style's bevel is an antialiased rounded path, dear for the many buttons of the first
// frame; plain fills and one-pixel lines give the same flat look.
void ButtonWidget::PaintFlat(QPainter& painter) const {
    const QRect area = rect();
    const bool checked = isCheckable() && isChecked();
    const QColor base = palette().color(QPalette::Button);
    QColor face = base;
    if (isDown()) {
        face = base.darker(130);
    } else if (checked) {
        face = base.darker(118);
    } else if (underMouse() && isEnabled()) {
        face = base.lighter(106);
    }
    painter.fillRect(area, face);
    FrameRect(painter, area, checked ? palette().color(QPalette::Highlight) : FlatBorder(base));
    if (checked) {
        // A tab header's mark: a bar along its foot, seen even where the faces are alike.
        painter.fillRect(area.left(), area.bottom() - 2, area.width(), 3,
                         palette().color(QPalette::Highlight));
    }
    painter.setPen(isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText)
                               : DisabledText(palette(), QPalette::ButtonText, face));
    painter.drawText(area.adjusted(3, 0, -3, 0),
                     int(alignment_ | Qt::AlignVCenter) | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        // Every other pixel: a dotted frame without the pen's dash stroker.
        FrameRect(painter, area.adjusted(3, 3, -3, -3),
                  QBrush(palette().color(QPalette::ButtonText), Qt::Dense4Pattern));
    }
}

void ButtonWidget::PaintOnImage(QPainter& painter) const {
    const Backdrop& backdrop = GetBackdrop();
    const QRect area = rect();
    if (backdrop.colour.isValid()) painter.fillRect(area, backdrop.colour);
    painter.drawPixmap(area, backdrop.image);
    if (isDown()) {
        painter.fillRect(area, QColor(0, 0, 0, 48));
    } else if (underMouse() && isEnabled()) {
        painter.fillRect(area, QColor(255, 255, 255, 48));
    }
    if (isCheckable() && isChecked()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area.adjusted(2, 0, -2, 0),
                     int(alignment_ | Qt::AlignVCenter) | Qt::TextShowMnemonic, text());
    if (!isEnabled()) painter.fillRect(area, QColor(255, 255, 255, 96));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = area.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

}  // namespace view
