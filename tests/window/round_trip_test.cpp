// A listing of the simulated terminal shown in the real skins' controls and written straight
// back: only the writes whose conversion does not give the stored text back are queued.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/listing_parser.h"
#include "exchange/worker_job.h"
#include "tests/terminal/terminal.h"
#include "tests/window/window_fixture.h"

namespace windowtest {
namespace {

using exchange::WorkerJob;

// The fields that the activation group box holds; "AUTO" activation hides it.
constexpr const char* kActivationFields[] = {"SMSActivationNO.",
                                             "ActivationPhoneNO.",
                                             "I/O1 control",
                                             "I/O2 control",
                                             "I/O3 control",
                                             "I/O selection",
                                             "IOactivationmethods",
                                             "RegisterInfo",
                                             "RegistrationReplyInfo",
                                             "HeartbeatPacket",
                                             "HeartbeatPacketReplyInfo",
                                             "ActivationInterface",
                                             "DataFormat",
                                             "On-line data",
                                             "Offline data"};

class RoundTrip : public FrameTest, public ::testing::WithParamInterface<const char*> {
  protected:
    // The terminal's listing shown, then every field active and the tabs as a LoRa device has
    // them, whatever the visibility rules made of them.
    void Show() {
        Open(kSourceDir + "/skin/" + GetParam(), std::string(GetParam()) == "ConifgRes" ? 1 : 0);
        catalogue::ParseParamList(terminal.Listing(), frame->params);
        frame->UpdateParamControls();
        Pump();
        for (auto& [name, rec] : frame->params) rec.active = name != "LORA ver";
        for (int i = 0; i < window::kTabCount; ++i) frame->tabGroups[i].shown = i != 8 && i != 9;
    }
    std::vector<std::string> WrittenBack() {
        frame->QueueChangedParams();
        std::vector<std::string> commands;
        WorkerJob job;
        while (frame->commandExchange.PopJob(job)) commands.push_back(job.command);
        return commands;
    }

    testterminal::Terminal terminal;
};

TEST_P(RoundTrip, TheMappingControlsClaimTheirLinesWhenShown) {
    Show();
    // The listing maps every line to all centres ("I/O1 control" item 0) while its work mode
    // is 0: written back, each mapping makes its line's work mode 5.
    EXPECT_EQ(WrittenBack(),
              (std::vector<std::string>{"AT+DIOWORKMODE1=5\r\n", "AT+DIOWORKMODE2=5\r\n",
                                        "AT+DIOWORKMODE3=5\r\n"}));
}

TEST_P(RoundTrip, NothingIsQueuedWithTheActivationGroupHidden) {
    Show();
    for (const char* name : kActivationFields) frame->params.at(name).active = false;
    EXPECT_EQ(WrittenBack(), std::vector<std::string>{});
}

TEST_P(RoundTrip, NothingIsQueuedWhenNoLineIsMapped) {
    for (const char* command : {"AT+DIOMAPC1", "AT+DIOMAPC2", "AT+DIOMAPC3"}) {
        ASSERT_TRUE(terminal.SetValue(command, "6"));  // "None"
    }
    Show();
    EXPECT_EQ(WrittenBack(), std::vector<std::string>{});
}

TEST_P(RoundTrip, BadValuesAreShownOrLeftAndNoWriteCarriesALineBreak) {
    Show();
    const std::string values[] = {"99999",
                                  "-5",
                                  "-99999999999",
                                  "abc",
                                  std::string(1023, '9'),
                                  "\xe4\xb8\xad\xe6\x96\x87",
                                  "\xff\xfe\xc3",
                                  "a\rb",
                                  "a\nb"};
    // The line that tells of an edit value with a line break not written, in the skin's language.
    const std::string skipped =
        std::string(GetParam()) == "ConifgRes"
            ? "含有换行符的值未写入终端。 Access Point Name\r\n"
            : "A value holding a line break was not written to the terminal. Access Point Name\r\n";
    const auto skippedLines = [&] {
        const std::string log = frame->logEdit->GetText();
        std::size_t count = 0;
        for (std::size_t at = log.find(skipped); at != std::string::npos;
             at = log.find(skipped, at + 1)) {
            ++count;
        }
        return count;
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(::testing::PrintToString(value));
        for (auto& [name, rec] : frame->params) rec.value = value;
        frame->UpdateParamControls();
        Pump();
        for (auto& [name, rec] : frame->params) rec.active = name != "LORA ver";
        const std::size_t skippedBefore = skippedLines();
        const std::vector<std::string> written = WrittenBack();
        for (const std::string& command : written) {
            ASSERT_GE(command.size(), 2u);
            EXPECT_EQ(command.find_first_of("\r\n"), command.size() - 2) << command;
        }
        // What an edit shows is the value as it is, but bytes that are neither UTF-8 nor code
        // page 936, which show as U+F0000 plus the byte.
        const std::string shown =
            value == "\xff\xfe\xc3" ? "\xf3\xb0\x83\xbf\xf3\xb0\x83\xbe\xf3\xb0\x83\x83" : value;
        EXPECT_EQ(Find("Access Point Name")->GetText(), shown);
        if (value.find_first_of("\r\n") == std::string::npos) continue;
        // A line break is never sent. Untouched, the value is the stored one and nothing goes
        // out; changed (as a loaded file shows another), it is passed over and the log says so.
        const auto noApnWrite = [](const std::vector<std::string>& commands) {
            for (const std::string& command : commands) {
                EXPECT_NE(command.rfind("AT+APN=", 0), 0u) << command;
            }
        };
        noApnWrite(written);
        Find("Access Point Name")->SetText(value + "x");
        noApnWrite(WrittenBack());
        EXPECT_TRUE(PumpUntil([&] { return skippedLines() == skippedBefore + 1; }))
            << frame->logEdit->GetText();
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, RoundTrip, ::testing::Values("ConifgENRes", "ConifgRes"));

}  // namespace
}  // namespace windowtest
