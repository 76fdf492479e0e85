// The real message boxes: a Qt box with the text, caption, icon and an OK button.
#pragma once

#include "platform/dialogs.h"
#include "toolkit/view/modal_runner.h"
#include "toolkit/view/owner_windows.h"

namespace view {

class QtMessageBoxService final : public platform::MessageBoxService {
  public:
    QtMessageBoxService(ModalRunner& runner, const OwnerWindows& owners)
        : runner_(runner), owners_(owners) {}

    void Show(const platform::MessageBoxRequest& request, const platform::Event* giveUp) override;

  private:
    ModalRunner& runner_;
    const OwnerWindows& owners_;
};

}  // namespace view
