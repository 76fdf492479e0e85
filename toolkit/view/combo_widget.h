// A drop-down that draws its own closed field: the style's one is a gradient bevel, dear to draw
// for every drop-down of the first frame. The popup and all behaviour stay QComboBox's, but for
// the mouse wheel, which changes the choice only once the user is in the drop-down.
#pragma once

#include <QComboBox>

namespace view {

class ComboWidget final : public QComboBox {
  public:
    using QComboBox::QComboBox;

    // The width at the right kept for the arrow; the text never reaches into it.
    static constexpr int kArrowZone = 18;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A wheel turned over it in passing goes on to what lies under it (a page scrolls) and never
    // changes the choice: on "Language" that would restart the program and lose every unsaved
    // edit. With the focus it is QComboBox's.
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace view
