// A drop-down that draws its own closed field: the style's one is a gradient bevel, dear to draw
// for every drop-down of the first frame. The popup and all behaviour stay QComboBox's.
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
};

}  // namespace view
