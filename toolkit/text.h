// A control that shows text that may wrap over several lines.
#pragma once

#include "toolkit/label.h"

namespace toolkit {

class CTextUI : public CLabelUI {
  public:
    std::string_view GetClass() const override;
};

}  // namespace toolkit
