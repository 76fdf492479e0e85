// Secret values kept out of the log. The terminal shows a secret after its label in the listing
// ("\r\nMQTT Password:mqtt0001\r\n") and in the echo of the command that sets it
// ("AT+MQTTPASSWORD=mqtt0001\r\n"); the log shows the label and "******" in place of the value,
// up to the line end, which stays. Only the log is masked: the terminal receives the real value
// and the receive buffer keeps the real text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// What stands right before a secret value: the listing labels of the secret parameters and their
// commands followed by "=".
const std::vector<std::string>& SecretMarks();

// The fixed text shown for a secret value of any length.
inline constexpr std::string_view kMaskedValue = "******";

// A stream of text in blocks split anywhere: the state of the current line is kept from one
// block to the next, so a mark or a value split between blocks is still found. Marks are matched
// without regard to letter case.
class LogMask {
  public:
    explicit LogMask(std::vector<std::string> marks = SecretMarks());

    // The next block masked. Bytes at its end that may begin a mark are held back and come with
    // the next block (or with Finish), since only the bytes after them tell.
    std::string Feed(std::string_view bytes);
    // Ends the stream: what was held back (never part of a secret value), and a fresh state.
    std::string Finish();

  private:
    bool IsMarkPrefix(std::string_view text) const;
    bool IsMark(std::string_view text) const;

    std::vector<std::string> marks_;  // upper case
    std::string held_;                // may begin a mark; not shown yet
    bool inValue_ = false;            // after a mark, up to the line end
    bool maskShown_ = false;          // the value's "******" went out
};

// A whole text masked, such as a command line for the log.
std::string MaskSecrets(std::string_view text);

}  // namespace exchange
