/*
 * Adds the password, readonly and maxchar properties to the label. SetAttribute parses the skin's
 * text and goes through the public setters, which return early when nothing changes, so
 * AttributeChanged is called for real changes only.
 */
#include "toolkit/edit.h"

#include "toolkit/attributes.h"

namespace toolkit {

std::string_view CEditUI::GetClass() const {
    return "EditUI";
}

void CEditUI::SetAttribute(std::string_view name, std::string_view value) {
    bool flag = false;
    int n = 0;
    if (name == "password") {
        if (ParseBool(value, flag)) SetPasswordMode(flag);
    } else if (name == "readonly") {
        if (ParseBool(value, flag)) SetReadOnly(flag);
    } else if (name == "maxchar") {
        if (ParseInt(value, n)) SetMaxChar(n);
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

void CEditUI::SetText(std::string_view text) {
    StoreText(std::string(text));
}

void CEditUI::SetPasswordMode(bool password) {
    if (password == password_) return;
    password_ = password;
    AttributeChanged("password", false);
}

void CEditUI::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    AttributeChanged("readonly", false);
}

void CEditUI::SetMaxChar(int maxChar) {
    // A negative limit is ignored and the old one stays. 0 is accepted, and
    // CPaintManagerUI::UserEditText takes it as no limit.
    if (maxChar < 0 || maxChar == maxChar_) return;
    maxChar_ = maxChar;
    AttributeChanged("maxchar", false);
}

}  // namespace toolkit
