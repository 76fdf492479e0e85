#include "toolkit/edit.h"

namespace toolkit {

std::string_view CEditUI::GetClass() const {
    return "EditUI";
}

void CEditUI::SetText(std::string_view text) {
    StoreText(std::string(text));
}

void CEditUI::SetPasswordMode(bool password) {
    if (password == password_) return;
    password_ = password;
    AttributeChanged("password");
}

void CEditUI::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    AttributeChanged("readonly");
}

void CEditUI::SetMaxChar(int maxChar) {
    if (maxChar < 0) return;
    maxCharSet_ = true;
    if (maxChar == maxChar_) return;
    maxChar_ = maxChar;
    AttributeChanged("maxchar");
}

}  // namespace toolkit
