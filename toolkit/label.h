// Controls that show a text: one line (label) or wrapped (text).
#pragma once

#include "toolkit/control.h"

namespace toolkit {

class CLabelUI : public CControlUI {
  public:
    std::string_view GetClass() const override;
};

// Text that may wrap over several lines.
class CTextUI : public CLabelUI {
  public:
    std::string_view GetClass() const override;
};

}  // namespace toolkit
