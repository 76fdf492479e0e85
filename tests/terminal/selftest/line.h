// A terminal and the tool's side of its line, as most of the terminal's tests need them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/terminal/selftest/slave_client.h"
#include "tests/terminal/terminal.h"

namespace testterminal::selftest {

// No boot on start: the tests that are not about booting begin in normal work.
inline Options NoBoot() {
    Options o;
    o.bootOnStart = false;
    return o;
}

struct Line {
    explicit Line(Options options = NoBoot()) : terminal(options), client(terminal.SlavePath()) {}

    // "+++" and its answer: the terminal is in setting mode afterwards.
    void EnterSetting() {
        ASSERT_TRUE(client.Write("+++"));
        ASSERT_EQ(client.ReadUntil("enter setting!\r\n"), "\r\nenter setting!\r\n");
        ASSERT_EQ(terminal.GetMode(), Mode::kSetting);
    }

    // Sends a command and reads its reply up to and including `end`.
    std::string Ask(std::string_view command, std::string_view end = "OK\r\n") {
        EXPECT_TRUE(client.Write(command));
        return client.ReadUntil(end);
    }

    Terminal terminal;
    SlaveClient client;
};

}  // namespace testterminal::selftest
