// The widget of a vertical layout that scrolls: its items sit in a viewport that clips them to the
// layout's view, and a scroll bar in the strip beside it shows the model's scroll position and
// reports the user's.
#pragma once

#include <QRect>
#include <QScrollBar>
#include <QWidget>
#include <functional>

#include "toolkit/view/skin_widgets.h"

namespace view {

class ScrollPanel final : public QWidget, public HasBackdrop {
  public:
    explicit ScrollPanel(QWidget* parent);

    // The parent of the items' widgets.
    QWidget* Viewport() const { return viewport_; }
    QScrollBar* Bar() const { return bar_; }

    // The model's state, in this widget's coordinates: the view, the bar's strip (shown only
    // while range is above 0), the range and the position. Tells onScrolled nothing.
    void ShowScroll(const QRect& view, const QRect& strip, int range, int pos);

    // The user moved the bar: dragged, clicked, a key or the mouse wheel.
    std::function<void(int pos)> onScrolled;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The wheel anywhere over the items that they leave alone scrolls the bar.
    void wheelEvent(QWheelEvent* event) override;

  private:
    void BackdropChanged() override { ShowBackdrop(*this); }

    QWidget* viewport_;
    QScrollBar* bar_;
};

}  // namespace view
