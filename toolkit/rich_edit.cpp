#include "toolkit/rich_edit.h"

#include "toolkit/observer.h"
#include "toolkit/utf8_text.h"

namespace toolkit {

std::string_view CRichEditUI::GetClass() const {
    return "RichEditUI";
}

void CRichEditUI::SetText(std::string_view text) {
    StoreText(std::string(text.substr(0, Utf8PrefixChars(text, static_cast<std::size_t>(limit_)))));
}

int CRichEditUI::GetTextLength() const {
    return static_cast<int>(Utf8Chars(GetText()));
}

void CRichEditUI::AppendText(std::string_view text) {
    if (text.empty()) return;
    const std::size_t size = Utf8Chars(GetText());
    const std::size_t limit = static_cast<std::size_t>(limit_);
    if (size >= limit) return;
    // A copy, since text may be this control's own text.
    const std::string piece(text.substr(0, Utf8PrefixChars(text, limit - size)));
    if (piece.empty()) return;
    TextStorage().append(piece);
    if (IControlObserver* observer = Observer()) observer->OnTextAppended(*this, piece);
}

void CRichEditUI::SetLimitText(int limit) {
    if (limit <= 0) limit = kDefaultLimit;
    if (limit == limit_) return;
    limit_ = limit;
    AttributeChanged("maxchar");
    const std::string& text = GetText();
    if (Utf8Chars(text) > static_cast<std::size_t>(limit_)) SetText(std::string(text));
}

void CRichEditUI::EndDown() {
    if (IControlObserver* observer = Observer()) observer->OnScrolledToEnd(*this);
}

void CRichEditUI::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    AttributeChanged("readonly");
}

}  // namespace toolkit
