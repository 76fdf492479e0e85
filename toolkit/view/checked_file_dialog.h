// A Qt file dialog that keeps itself open while the must-exist rules are not met.
#pragma once

#include <QFileDialog>

namespace view {

class CheckedFileDialog final : public QFileDialog {
    Q_OBJECT

  public:
    CheckedFileDialog(QWidget* parent, bool pathMustExist)
        : QFileDialog(parent), pathMustExist_(pathMustExist) {}

    void accept() override;

  private:
    bool pathMustExist_;
};

}  // namespace view
