// What the terminal answers and how its state moves, without any input, output or timing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testterminal {

enum class Mode {
    kBooting,  // after power-on: the boot prompt is out, "s" enters setting mode
    kData,     // normal work: everything goes to the network, only "+++" is answered
    kSetting,  // setting mode: AT commands are answered
    kGone,     // the line is closed
};

// The texts the terminal prints by itself.
inline constexpr std::string_view kBootPrompt =
    "\r\nK7m24 DTU V3.2.1 starting\r\nPress 's' key to enter setting mode ...\r\n";
inline constexpr std::string_view kTimeoutNotice = "\r\nSeting Timeout and quit\r\n";

struct Write {
    std::string command;  // as sent, for example "AT+LID"
    std::string value;
};

struct Answer {
    std::string text;
    // Where the listing starts in text (after the echo), npos when the answer is no listing.
    size_t listingAt = std::string::npos;
    bool rebootAfter = false;
};

class Device {
  public:
    Device();

    Mode mode() const { return mode_; }
    // Power-on or restart: returns the boot prompt.
    std::string Boot();
    void EndBoot();
    // Leaves setting mode on its own: returns the notice.
    std::string LeaveSetting();
    void Close() { mode_ = Mode::kGone; }

    bool echo = true;
    bool rebootOnQuit = true;

    // Whether a unit of input is answered at all in the current mode.
    bool Answers(std::string_view unit) const;
    // A parameter write of a known command, when the unit is one.
    static std::optional<Write> ParseWrite(std::string_view unit);
    // Answers a unit; writeAllowed is the verdict of the test's rule on a parameter write.
    Answer Handle(std::string_view unit, bool writeAllowed);
    // The answer to a refused unit: its echo (in setting mode) and "ERROR\r\n".
    std::string Refusal(std::string_view unit) const;

    std::string Listing() const;
    const std::string& Value(int field) const { return values_[static_cast<size_t>(field)]; }
    void SetValue(int field, std::string value) { values_[static_cast<size_t>(field)] = value; }
    void Factory();
    const std::string& clock() const { return clock_; }

  private:
    std::string Echo(std::string_view unit) const;
    std::string Execute(std::string_view unit, bool writeAllowed, Answer& answer);

    Mode mode_ = Mode::kData;
    std::vector<std::string> values_;
    std::string clock_;
};

}  // namespace testterminal
