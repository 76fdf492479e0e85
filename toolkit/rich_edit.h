// Multi-line text view with a length limit (the log and help views).
#pragma once

#include <string>

#include "toolkit/control.h"

namespace toolkit {

// Lengths and the limit count characters of the UTF-8 text, as a rich edit counts them; a cut
// never splits a character.
class CRichEditUI : public CControlUI {
  public:
    static constexpr int kDefaultLimit = 32767;

    std::string_view GetClass() const override;

    // Stored as given ("{\n}" stays), cut to the limit; the same text does nothing.
    void SetText(std::string_view text) override;
    // Adds text at the end, as far as the limit lets it; the observer hears the piece added.
    void AppendText(std::string_view text);
    int GetTextLength() const;

    // A limit of 0 or below restores the default. A text longer than a new limit is cut.
    void SetLimitText(int limit);
    int GetLimitText() const { return limit_; }

    // Scrolls the view to the end of the text.
    void EndDown();

    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

  private:
    int limit_ = kDefaultLimit;
    bool readOnly_ = false;
};

}  // namespace toolkit
