#include "toolkit/text.h"

namespace toolkit {

std::string_view CTextUI::GetClass() const {
    return "TextUI";
}

}  // namespace toolkit
