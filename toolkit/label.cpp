/*
 * Supplies the fixed class name by which a label is told apart.
 */
#include "toolkit/label.h"

namespace toolkit {

std::string_view CLabelUI::GetClass() const {
    return "LabelUI";
}

}  // namespace toolkit
