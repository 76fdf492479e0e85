#include "toolkit/view/scroll_panel.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace view {

namespace {

// Pixels per arrow click (a wheel step is three of them, as Qt has it).
constexpr int kLineStep = 20;

}  // namespace

ScrollPanel::ScrollPanel(QWidget* parent)
    : QWidget(parent), viewport_(new QWidget(this)), bar_(new QScrollBar(Qt::Vertical, this)) {
    bar_->setSingleStep(kLineStep);
    bar_->setRange(0, 0);
    bar_->hide();
    connect(bar_, &QScrollBar::valueChanged, this, [this](int pos) {
        if (onScrolled) onScrolled(pos);
    });
}

void ScrollPanel::ShowScroll(const QRect& view, const QRect& strip, int range, int pos) {
    viewport_->setGeometry(view);
    const QSignalBlocker blocker(bar_);
    bar_->setRange(0, std::max(0, range));
    bar_->setPageStep(std::max(1, view.height()));
    bar_->setValue(pos);
    bar_->setGeometry(strip);
    bar_->setVisible(range > 0);
}

void ScrollPanel::paintEvent(QPaintEvent*) {
    PaintBackdrop(*this);
}

void ScrollPanel::wheelEvent(QWheelEvent* event) {
    if (!bar_->isVisible() || !bar_->isEnabled()) {
        event->ignore();  // an outer layout may scroll
        return;
    }
    const int before = bar_->value();
    QApplication::sendEvent(bar_, event);
    // At either end the wheel goes on to a layout around this one.
    event->setAccepted(bar_->value() != before);
}

}  // namespace view
