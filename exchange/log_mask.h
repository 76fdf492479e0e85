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
// without regard to letter case. The stream is the terminal's whole output, the part that the log
// does not show included, so a value stays masked until its line has ended whatever came between.
class LogMask {
  public:
    explicit LogMask(std::vector<std::string> marks = SecretMarks());

    // The next block masked. Bytes at its end that may begin a mark are held back and come with
    // the next block (or with Release or Finish), since only the bytes after them tell.
    std::string Feed(std::string_view bytes);
    // The next block, which the log does not show: the line's state follows it, so a value that
    // begins or ends in it is known, but none of its bytes ever come out. Returns what was held
    // back of the shown text before it.
    std::string FeedUnshown(std::string_view bytes);
    // What is held back, now; the line's state stays, so a mark or a value that goes on in later
    // text is still masked (the bytes already out are not repeated).
    std::string Release();
    // Ends the stream: what was held back (never part of a secret value), and a fresh state.
    std::string Finish();

  private:
    std::string Run(std::string_view bytes, bool shown);
    // Drops the first count held bytes; those of them not out yet.
    std::string TakeHeld(std::size_t count);
    bool IsMarkPrefix(std::string_view text) const;
    bool IsMark(std::string_view text) const;

    std::vector<std::string> marks_;
    std::string held_;         // may begin a mark; not shown yet
    std::size_t heldOut_ = 0;  // the first bytes of held_ that are out already or never go out
    bool inValue_ = false;     // after a mark, up to the line end
    bool maskShown_ = false;   // the value's "******" went out
};

// A whole text masked, such as a command line for the log.
std::string MaskSecrets(std::string_view text);

}  // namespace exchange
