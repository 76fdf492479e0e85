// k7m24-sim: a simulated K7m24 on a pseudo-terminal, for trying the tool without hardware.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "tests/terminal/terminal.h"
#include "tests/terminal/text.h"

namespace {

using testterminal::milliseconds;

// ParseArgs prints this text as it stands. The option names and defaults in it are written by
// hand, so a change in ParseArgs or Settings has to be made here too; the 20 ms gap of --split,
// for instance, is the initial value of splitGapMs.
constexpr const char* kHelp = R"(Usage: k7m24-sim [options]

Simulates a K7m24 cellular data terminal on a pseudo-terminal. The first line printed is the
device it serves, for example /dev/pts/7; every command the terminal receives is printed after
it. To use it with the configuration tool, map a port number to that device in the [Ports]
section of config.ini in the tool's program folder:

    [Ports]
    COM200=/dev/pts/7

then choose COM200 in the tool and press "Open". The terminal boots when it starts: for the
boot window it answers the tool's "s" and enters setting mode; after that, "Login" ("+++")
brings it into setting mode. It runs until it is killed or its standard input is closed
(Ctrl-D).

Options:
  --no-boot               start in normal work, without boot prompt and boot window
  --boot-window=MS        how long "s" is accepted after the boot prompt (default 3000)
  --reboot-every=MS       boot again this often while not in setting mode (default: never)
  --setting-timeout=MS    leave setting mode with "Seting Timeout and quit" after MS without a
                          command (default: never)
  --baud=N                pace the output at the time N baud needs, 10 bits a byte
  --delay=MS              wait MS before each reply
  --split=BYTES[,MS]      send in pieces of BYTES with MS (default 20) between them
  --silent                hear nothing and answer nothing
  --no-echo               do not echo commands in setting mode
  --no-reboot-on-quit     stay up after "at+quit" instead of restarting
  --quiet                 print only the device path
  --help                  this text

Lines read from standard input while it runs:
  reboot      restart (boot prompt and boot window)
  timeout     leave setting mode with "Seting Timeout and quit"
  refuse N    answer the next N commands with "ERROR"
  silent      stop answering;  talk   answer again
  away        close the line (the tool sees the device vanish)
)";

// The handler writes to [1] and the loop in main polls [0]. Both stay -1 until main has called
// pipe().
int signalPipe[2] = {-1, -1};

// Only write() is called here because it is async-signal-safe. The byte stays in the pipe, so a
// signal that arrives just before poll() still wakes it.
void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &c, 1);
}

// The whole text must be a number from 0 up: "12x" fails because parsing stops at the x, "-5" on
// the sign check, and empty or overflowing text in from_chars. After a failure value may still
// have changed ("12x" leaves 12), so callers use it only on true.
bool Number(std::string_view text, long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

// "--name=value": the value when arg has that name.
bool Flag(std::string_view arg, std::string_view name, std::string_view& value) {
    // The size test comes first so that arg[name.size()] exists. "--baudrate=9" is not taken for
    // "--baud", since the character after the name is 'r' and not '='.
    if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=') {
        return false;
    }
    value = arg.substr(name.size() + 1);
    return true;
}

// The options member goes to the Terminal constructor; delay, split and silence are applied
// through setters afterwards, and quiet concerns only the printing in main.
struct Settings {
    testterminal::Options options;
    long delayMs = 0;
    long splitBytes = 0;
    long splitGapMs = 20;
    bool silent = false;
    bool quiet = false;
};

// 0: go on; 1: usage error; 2: help shown.
int ParseArgs(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view v;
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 2;
        } else if (arg == "--no-boot") {
            s.options.bootOnStart = false;
        } else if (arg == "--silent") {
            s.silent = true;
        } else if (arg == "--no-echo") {
            s.options.echo = false;
        } else if (arg == "--no-reboot-on-quit") {
            s.options.rebootOnQuit = false;
        } else if (arg == "--quiet") {
            s.quiet = true;
        } else if (Flag(arg, "--boot-window", v) && Number(v, n)) {
            s.options.bootWindow = milliseconds(n);
        } else if (Flag(arg, "--reboot-every", v) && Number(v, n)) {
            s.options.rebootEvery = milliseconds(n);
        } else if (Flag(arg, "--setting-timeout", v) && Number(v, n)) {
            s.options.settingTimeout = milliseconds(n);
        } else if (Flag(arg, "--baud", v) && Number(v, n) && n <= 4000000) {
            // The upper bound in the condition keeps the cast to int lossless.
            s.options.baud = static_cast<int>(n);
        } else if (Flag(arg, "--delay", v) && Number(v, n)) {
            s.delayMs = n;
        } else if (Flag(arg, "--split", v)) {
            // Without a comma, find gives npos and substr takes the whole value. "16,50" sets 16
            // bytes and 50 ms, "16" keeps the gap already set, and "16," is refused because the
            // part after the comma is empty.
            const size_t comma = v.find(',');
            if (!Number(v.substr(0, comma), s.splitBytes) ||
                (comma != std::string_view::npos && !Number(v.substr(comma + 1), s.splitGapMs))) {
                std::cerr << "k7m24-sim: bad value in " << arg << "\n";
                return 1;
            }
        } else {
            // A known name with a bad value ends here as well: "--baud=fast" passes Flag, fails
            // Number and matches no later branch.
            std::cerr << "k7m24-sim: unknown or malformed option " << arg << " (see --help)\n";
            return 1;
        }
    }
    return 0;
}

// Expects the line without its '\n' and compares it exactly, so a trailing space makes a command
// unknown. It runs on the main thread while the printer thread is using the same terminal.
void RunConsoleLine(testterminal::Terminal& terminal, std::string_view line) {
    long n = 0;
    if (line == "reboot") {
        terminal.Reboot();
    } else if (line == "timeout") {
        terminal.TimeoutQuit();
    } else if (line.starts_with("refuse ") && Number(line.substr(7), n)) {
        // The 7 is the length of "refuse " with its space. "refuse x" fails in Number and falls
        // through to the list of commands.
        terminal.RefuseNext(static_cast<int>(n));
    } else if (line == "silent") {
        terminal.SetSilent(true);
    } else if (line == "talk") {
        terminal.SetSilent(false);
    } else if (line == "away") {
        terminal.GoAway();
    } else if (!line.empty()) {
        std::cerr << "k7m24-sim: commands: reboot, timeout, refuse N, silent, talk, away\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    // The codes are swapped on the way out: help (2) exits with 0, a usage error (1) exits with 2.
    if (const int r = ParseArgs(argc, argv, s); r != 0) return r == 2 ? 0 : 2;

    // The pipe has to exist before the handlers are installed, or an early signal would write to
    // descriptor -1.
    if (pipe(signalPipe) != 0) return 1;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);

    testterminal::Terminal terminal(s.options);
    if (!terminal.Ok()) {
        std::cerr << "k7m24-sim: " << terminal.Error() << "\n";
        return 1;
    }
    terminal.SetReplyDelay(milliseconds(s.delayMs));
    terminal.SetSplit(static_cast<size_t>(s.splitBytes), milliseconds(s.splitGapMs));
    terminal.SetSilent(s.silent);
    // Printed before the printer thread starts, so the path is the first line. endl flushes it, so
    // that a script reading through a pipe gets it at once.
    std::cout << terminal.SlavePath() << std::endl;

    std::atomic<bool> done{false};
    std::thread printer([&] {
        // Each wait is limited to 200 ms so that done is looked at again even when no command
        // comes in.
        for (size_t next = 0; !done.load();) {
            if (auto unit = terminal.WaitForCommand(next, milliseconds(200))) {
                // Advances only after a command was delivered, so each one is printed once and in
                // order. With --quiet they are still consumed.
                ++next;
                if (!s.quiet) std::cout << "< " << testterminal::Printable(*unit) << std::endl;
            }
        }
    });

    // Keeps an unfinished line between reads, so a command that arrives in two parts is joined.
    std::string line;
    for (bool running = true; running;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            // A handled signal interrupts poll(). The next round finds the handler's byte in the
            // pipe and leaves the loop.
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        if (fds[0].revents) {
            char buf[256];
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            // End of input or a read error ends the program; text without a closing '\n' is not
            // run.
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] != '\n') {
                    line += buf[i];
                    continue;
                }
                RunConsoleLine(terminal, line);
                line.clear();
            }
        }
    }
    // Must be set before join(), which would otherwise never return. The join in turn must come
    // before terminal is destroyed, because the thread holds a reference to it.
    done = true;
    printer.join();
    return 0;
}
