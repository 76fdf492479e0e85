// A simulated K7m24 on a pseudo-terminal: the far end of the tool's serial line in tests and
// in the k7m24-sim program. It serves one pty from its own thread; every method is safe from
// any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/terminal/device.h"

namespace testterminal {

using std::chrono::milliseconds;

struct Options {
    // Boot (prompt and boot window) as soon as the terminal starts.
    bool bootOnStart = true;
    // How long after the boot prompt an "s" still enters setting mode.
    milliseconds bootWindow{3000};
    // Boot again this long after the last boot while not in setting mode; 0: never.
    milliseconds rebootEvery{0};
    // Leave setting mode with "Seting Timeout and quit" after this long without a command;
    // 0: never.
    milliseconds settingTimeout{0};
    // Echo each command in setting mode, as the terminal's AT parser does.
    bool echo = true;
    // "at+quit" restarts the terminal (boot prompt and boot window) after its "OK".
    bool rebootOnQuit = true;
    // Pace the output at this line rate, 10 bits a byte; 0: as fast as the pty takes it.
    int baud = 0;
};

struct TerminalState;

class Terminal {
  public:
    explicit Terminal(Options options = {});
    ~Terminal();  // stops the thread and closes the pty
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // False when no pty could be had (Error() says why).
    bool Ok() const;
    std::string Error() const;
    // The device the tool opens, for example "/dev/pts/7" (empty when !Ok()).
    std::string SlavePath() const;

    Mode GetMode() const;
    bool WaitForMode(Mode mode, milliseconds timeout) const;

    // --- the terminal's own actions ---
    // Restart: boot prompt holding "'s' key", then the boot window.
    void Reboot();
    // Leave setting mode now, printing "Seting Timeout and quit".
    void TimeoutQuit();
    // Put bytes on the line as they are (after what is already waiting).
    void Send(std::string bytes);
    // Close the line at once: the tool's side reads a hang-up; what it has not read yet is lost,
    // as when the cable is pulled.
    void GoAway();
    // Close the line once this many further bytes have gone out (mid-reply, for example) and the
    // tool's side has read them (waiting at most 2 s for that).
    void GoAwayAfter(size_t bytes);

    // --- how replies go out ---
    // A pause before each reply.
    void SetReplyDelay(milliseconds delay);
    // Everything sent in pieces of at most pieceBytes with a pause between them; 0: whole.
    void SetSplit(size_t pieceBytes, milliseconds gap);
    // Extra bytes (zero bytes, garbage) in every reply, inserted after `at` bytes of it (0:
    // before it; a position past its end: after it). Empty bytes: no noise.
    void SetNoise(std::string bytes, size_t at = 0);
    void SetBaud(int baud);
    void SetEcho(bool on);

    // --- refusing and failing ---
    // The next n commands that would be answered get "ERROR\r\n" instead and change nothing.
    void RefuseNext(int n);
    // While silent the terminal hears nothing: commands are logged but neither answered nor
    // acted on.
    void SetSilent(bool on);
    // The next listing stops after this many of its bytes (no "OK" follows).
    void CutNextListing(size_t keepBytes);
    // Decides every parameter write: false answers "ERROR\r\n" and keeps the old value. Runs on
    // the terminal's thread; it must not call back into the terminal. Empty: all accepted.
    void SetWriteRule(std::function<bool(const std::string& command, const std::string& value)>);

    // --- what the tool sent ---
    // Every unit received, byte for byte: "s", "+++", or a line with its "\r\n" (empty lines
    // before it included, as in "\r\nAT+SHOW\r\n"). A unit is logged once it has been handled,
    // so its reply is already queued.
    std::vector<std::string> Commands() const;
    size_t CommandCount() const;
    // The unit at this index (0 is the first ever), waiting for it up to timeout.
    std::optional<std::string> WaitForCommand(size_t index, milliseconds timeout) const;
    // Every byte received, in order.
    std::string RawInput() const;

    // --- what the terminal sent and holds ---
    // True once nothing waits to go out (at once when the line is gone).
    bool WaitSent(milliseconds timeout) const;
    size_t BytesSent() const;
    // The listing "AT+SHOW\r\n" would get now, "OK\r\n" included.
    std::string Listing() const;
    // A setting by its listing label ("\r\nLORA ID:" or "LORA ID:") or by its command
    // ("AT+LID", any letter case); nullopt when there is no such setting.
    std::optional<std::string> Value(std::string_view labelOrCommand) const;
    bool SetValue(std::string_view labelOrCommand, std::string value);
    // The last clock text that "AT+EXCCLK=" set, as sent ("\"2024/05/16,08:00:00\",5").
    std::string ClockText() const;

  private:
    std::unique_ptr<TerminalState> impl_;
};

}  // namespace testterminal
