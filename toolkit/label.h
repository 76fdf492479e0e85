// A control that shows one line of text.
#pragma once

#include "toolkit/control.h"

namespace toolkit {

class CLabelUI : public CControlUI {
  public:
    std::string_view GetClass() const override;
};

}  // namespace toolkit
