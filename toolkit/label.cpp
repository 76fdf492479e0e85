/*
 * Supplies the class names; the rest is inherited from CControlUI.
 */
#include "toolkit/label.h"

namespace toolkit {

std::string_view CLabelUI::GetClass() const {
    return "LabelUI";
}
std::string_view CTextUI::GetClass() const {
    return "TextUI";
}

}  // namespace toolkit
