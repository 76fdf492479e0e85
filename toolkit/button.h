// Push buttons and options (checkable buttons, grouped into one choice).
#pragma once

#include <string>

#include "toolkit/label.h"

namespace toolkit {

class CButtonUI : public CLabelUI {
  public:
    CButtonUI();  // text centred
    std::string_view GetClass() const override;
    // Raises "click".
    bool Activate() override;
};

// An option with a group name is one choice of its group: the options of one manager's tree that
// share the group name. Without a group it is a check box.
class COptionUI : public CButtonUI {
  public:
    ~COptionUI() override;

    std::string_view GetClass() const override;

    const std::string& GetGroup() const { return group_; }
    void SetGroup(std::string_view group);

    bool IsSelected() const { return selected_; }
    // A change raises "selectchanged" (sender: this option) before the call returns; selecting
    // deselects the other options of the group first, which raise nothing (the observer hears
    // of them). Asking for the state that the option has already does nothing, notification
    // included.
    void Selected(bool selected);

    // The user's press: "click", then a grouped option is selected and one without a group
    // toggles (each raising "selectchanged" when it changes).
    bool Activate() override;

  private:
    std::string group_;
    bool selected_ = false;
};

}  // namespace toolkit
