// A configuration file end to end: the window with its real serial port and work thread saves
// the simulated terminal's settings, the terminal's settings change, and loading the file
// brings them back with exactly the writes that differ.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "catalogue/config_file.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/terminal/fields.h"
#include "tests/window/terminal_window_fixture.h"
#include "toolkit/rich_edit.h"

namespace windowtest {
namespace {

constexpr int kPort = 201;

class ConfigFileRoundTrip : public TerminalWindowTest {
  protected:
    // Every setting the terminal holds, by its command.
    std::map<std::string, std::string> Settings() const {
        std::map<std::string, std::string> settings;
        for (const testterminal::Field& field : testterminal::Fields()) {
            if (field.command.empty()) continue;
            settings[std::string(field.command)] = *terminal.Value(field.command);
        }
        return settings;
    }
    // The commands of the writes received from index `from` on ("AT+APN" of "AT+APN=x\r\n").
    std::multiset<std::string> WritesSince(std::size_t from) const {
        std::multiset<std::string> writes;
        const std::vector<std::string> commands = terminal.Commands();
        for (std::size_t i = from; i < commands.size(); ++i) {
            const std::size_t equals = commands[i].find('=');
            if (equals != std::string::npos) writes.insert(commands[i].substr(0, equals));
        }
        return writes;
    }

    // Loads the file at path into the changed terminal: its settings are the saved ones again,
    // through exactly one write for each setting that was changed.
    void LoadAndExpectRestored(const std::string& path,
                               const std::map<std::string, std::string>& saved,
                               const std::map<std::string, std::string>& changes) {
        const std::size_t before = terminal.CommandCount();
        dialogs.QueueAnswer(path);
        Click("LoadFromFile");
        ASSERT_TRUE(PumpUntil([&] { return Settings() == saved; }, std::chrono::seconds(30)))
            << frame->logEdit->GetText();
        ASSERT_TRUE(PumpUntil([&] { return Enabled("LoadFromFile"); }));
        std::multiset<std::string> expected;
        for (const auto& [command, value] : changes) expected.insert(command);
        EXPECT_EQ(WritesSince(before), expected) << ::testing::PrintToString(terminal.Commands());
    }

    testsupport::ScriptedFileDialogs dialogs;
    testsupport::ScopedFileDialogService installed{&dialogs};
};

TEST_F(ConfigFileRoundTrip, LoadingASavedFileBringsTheTerminalsSettingsBack) {
    ASSERT_TRUE(terminal.Ok()) << terminal.Error();
    // No line mapped to a centre: written back, a mapping would also set its line's work mode,
    // a write of its own that has nothing to do with the file.
    for (const char* command : {"AT+DIOMAPC1", "AT+DIOMAPC2", "AT+DIOMAPC3"}) {
        ASSERT_TRUE(terminal.SetValue(command, "6"));
    }
    // A protocol that shows the wireless settings (a transparent link hides them, and hidden
    // settings are not written back).
    ASSERT_TRUE(terminal.SetValue("At+PROMODE", "PROT"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));
    ASSERT_NO_FATAL_FAILURE(OpenPortAndLogIn());
    ASSERT_TRUE(PumpUntil([&] { return Enabled("SaveToFile"); })) << frame->logEdit->GetText();

    // Shown first, as a technician would before saving.
    Click("Load");
    ASSERT_TRUE(PumpUntil([&] { return terminal.CommandCount() >= 2 && Enabled("SaveToFile"); }));

    const std::string path = folder.Path("saved settings 站点.cfg");
    dialogs.QueueAnswer(path);
    Click("SaveToFile");
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(path) && Enabled("LoadFromFile"); }))
        << frame->logEdit->GetText();
    const std::map<std::string, std::string> saved = Settings();

    // The terminal's settings change behind the tool's back.
    const std::map<std::string, std::string> changes = {
        {"AT+APN", "3GNET"}, {"AT+DNSSVR", "1.2.3.4"}, {"AT+PRETRY", "9"}};
    for (const auto& [command, value] : changes) {
        ASSERT_NE(saved.at(command), value);
        ASSERT_TRUE(terminal.SetValue(command, value));
    }

    LoadAndExpectRestored(path, saved, changes);
}

TEST_F(ConfigFileRoundTrip, ALongListingIsShownSavedAndLoadedWhole) {
    ASSERT_TRUE(terminal.Ok()) << terminal.Error();
    for (const char* command : {"AT+DIOMAPC1", "AT+DIOMAPC2", "AT+DIOMAPC3"}) {
        ASSERT_TRUE(terminal.SetValue(command, "6"));
    }
    ASSERT_TRUE(terminal.SetValue("At+PROMODE", "PROT"));
    // Long registration packets and SMS texts grow the listing to about 12000 bytes, so that
    // its last lines (the LoRa and GPS options) stand past 8191 bytes.
    const auto longText = [](char c) { return std::string(900, c); };
    for (const auto& [command, c] :
         std::vector<std::pair<const char*, char>>{{"AT+CONNRGST", 'A'},
                                                   {"AT+LINKRGST", 'B'},
                                                   {"AT+DIOHIGHINFO1", 'h'},
                                                   {"AT+DIOLOWINFO1", 'l'},
                                                   {"AT+DIOHIGHINFO2", 'H'},
                                                   {"AT+DIOLOWINFO2", 'L'},
                                                   {"AT+DIOHIGHINFO3", 'i'},
                                                   {"AT+DIOLOWINFO3", 'j'}}) {
        ASSERT_TRUE(terminal.SetValue(command, longText(c)));
    }
    ASSERT_TRUE(terminal.SetValue("AT+LPID", "4660"));
    ASSERT_TRUE(terminal.SetValue("AT+FGLL", "1"));
    const std::string listing = terminal.Listing();
    ASSERT_GT(listing.size(), 11500u);
    ASSERT_LT(listing.size(), 12500u);
    ASSERT_GT(listing.find("LORA pid:"), 8191u);

    ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));
    ASSERT_NO_FATAL_FAILURE(OpenPortAndLogIn());
    ASSERT_TRUE(PumpUntil([&] { return Enabled("SaveToFile"); })) << frame->logEdit->GetText();

    // Read from the terminal, its last settings are shown.
    Click("Load");
    ASSERT_TRUE(PumpUntil([&] { return frame->params.at("GPS GPGLL").value == "1"; }))
        << frame->logEdit->GetText();
    ASSERT_TRUE(PumpUntil([&] { return Enabled("SaveToFile"); }));
    EXPECT_EQ(frame->paramControls.ControlText("LORA pid"), "4660");
    EXPECT_EQ(frame->paramControls.ControlText("DIO3 low level information"), longText('j'));

    // Saved byte for byte: the reply in text mode.
    const std::string path = folder.Path("long settings.cfg");
    dialogs.QueueAnswer(path);
    Click("SaveToFile");
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(path) && Enabled("LoadFromFile"); }))
        << frame->logEdit->GetText();
    const std::string received = frame->commandExchange.ReadReceived(
        [](std::string_view text) { return std::string(text); });
    ASSERT_NE(received.find(listing), std::string::npos);
    EXPECT_EQ(ReadFile(path), catalogue::ToFileBytes(received));
    const std::map<std::string, std::string> saved = Settings();

    // Changed on the terminal: a setting near the listing's start and two near its end.
    const std::map<std::string, std::string> changes = {
        {"AT+APN", "3GNET"}, {"AT+LPID", "22136"}, {"AT+TADDR", "7"}};
    for (const auto& [command, value] : changes) {
        ASSERT_TRUE(terminal.SetValue(command, value)) << command;
        ASSERT_NE(saved.at(command), value);
    }

    // Loaded back, the file gives the terminal its settings again.
    LoadAndExpectRestored(path, saved, changes);
}

}  // namespace
}  // namespace windowtest
