// One-line text entry.
#pragma once

#include "toolkit/label.h"

namespace toolkit {

class CEditUI : public CLabelUI {
  public:
    std::string_view GetClass() const override;

    // The text is a value, so it is stored as given ("{\n}" is not turned into a line break).
    // Setting it from code is not cut to GetMaxChar(); what the user types is.
    void SetText(std::string_view text) override;

    bool IsPasswordMode() const { return password_; }
    void SetPasswordMode(bool password);
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // The most characters (UTF-8 code points) that the user can type; 0: no limit.
    int GetMaxChar() const { return maxChar_; }
    void SetMaxChar(int maxChar);
    // Whether a limit was given (by the skin's "maxchar" or in code), or the default holds.
    bool IsMaxCharSet() const { return maxCharSet_; }

  private:
    bool password_ = false;
    bool readOnly_ = false;
    int maxChar_ = 255;
    bool maxCharSet_ = false;
};

}  // namespace toolkit
