// The Qt widgets that stand for controls, with the skin's background colour and image painted
// under their own drawing.
#pragma once

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace view {

struct Backdrop {
    QColor colour;  // invalid: none
    QPixmap image;  // null: none; stretched over the whole widget
};

// Widgets that paint a backdrop.
class HasBackdrop {
  public:
    virtual ~HasBackdrop() = default;
    void SetBackdrop(const Backdrop& backdrop);
    const Backdrop& GetBackdrop() const { return backdrop_; }

  protected:
    void PaintBackdrop(QWidget& widget) const;
    // Repaints widget with the new backdrop. One of an opaque colour covers every pixel, so Qt
    // need not paint what lies under the widget first.
    void ShowBackdrop(QWidget& widget) const;

  private:
    virtual void BackdropChanged() {}
    Backdrop backdrop_;
};

// Containers and plain controls.
class PanelWidget final : public QWidget, public HasBackdrop {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void BackdropChanged() override { ShowBackdrop(*this); }
};

class LabelWidget final : public QLabel, public HasBackdrop {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void BackdropChanged() override { ShowBackdrop(*this); }
};

// A push button, checkable for options, drawn flat: its face (or its image), the text on it, and
// marks for hover, pressed, checked, disabled and focused.
class ButtonWidget final : public QPushButton, public HasBackdrop {
  public:
    using QPushButton::QPushButton;
    void SetTextAlignment(Qt::Alignment alignment);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void BackdropChanged() override;
    void PaintFlat(QPainter& painter) const;
    void PaintOnImage(QPainter& painter) const;
    Qt::Alignment alignment_ = Qt::AlignCenter;
};

class GroupBoxWidget final : public QGroupBox, public HasBackdrop {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void BackdropChanged() override { ShowBackdrop(*this); }
};

}  // namespace view
