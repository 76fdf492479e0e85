// The real window with its serial port and work thread against the simulated terminal on a
// pseudo-terminal: config.ini maps a COM number to the terminal's line, and the port is opened
// and logged into through the window's buttons.
#pragma once

#include <cstddef>
#include <string>

#include "tests/terminal/terminal.h"
#include "tests/window/window_fixture.h"

namespace windowtest {

class TerminalWindowTest : public FrameTest {
  protected:
    // The window goes before the terminal: its port then closes without seeing the line drop.
    ~TerminalWindowTest() override;

    // A terminal that waits for the tool: no boot prompt on start, none after "at+quit".
    static testterminal::Options Quiet();

    // Maps COM<com> to the terminal's line, offers only that port, creates the window and
    // starts its work thread.
    void OpenWindow(int com);
    // "Open", then "Login" once the terminal has been polled; returns once "Load" can be used.
    void OpenPortAndLogIn();

    void Click(const std::string& name);
    bool Enabled(const std::string& name) const { return Find(name)->IsEnabled(); }
    // How often the terminal received this unit ("s", "AT+SHOW\r\n", ...).
    std::size_t Received(const std::string& unit) const;

    testterminal::Terminal terminal{Quiet()};
};

}  // namespace windowtest
