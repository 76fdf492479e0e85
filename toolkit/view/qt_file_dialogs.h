// The real open and save dialogs.
#pragma once

#include "platform/dialogs.h"
#include "toolkit/view/modal_runner.h"
#include "toolkit/view/owner_windows.h"

namespace view {

// Open and Save differ only in the flag they give Run. The runner and the owner list are held by
// reference, so both must outlive this object.
class QtFileDialogService final : public platform::FileDialogService {
  public:
    QtFileDialogService(ModalRunner& runner, const OwnerWindows& owners)
        : runner_(runner), owners_(owners) {}

    std::optional<std::string> Open(const platform::FileDialogRequest& request) override;
    std::optional<std::string> Save(const platform::FileDialogRequest& request) override;

  private:
    std::optional<std::string> Run(const platform::FileDialogRequest& request, bool save);

    ModalRunner& runner_;
    const OwnerWindows& owners_;
};

}  // namespace view
