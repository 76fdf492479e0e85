// "Load" and "Save" in the real window with its work thread and serial port against the
// simulated terminal: the terminal's values on every page, exactly the changed values written,
// confirmed values stored, refused ones written again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/terminal_window_fixture.h"
#include "toolkit/combo.h"
#include "toolkit/edit.h"
#include "toolkit/tab_layout.h"
#include "window/lang_text.h"

namespace windowtest {
namespace {

constexpr int kPort = 201;

class LoadAndSave : public TerminalWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(terminal.Ok()) << terminal.Error();
        // No line mapped to a centre: otherwise the mappings, where shown, would also claim
        // their lines' work modes on the first "Save".
        for (const char* command : {"AT+DIOMAPC1", "AT+DIOMAPC2", "AT+DIOMAPC3"}) {
            ASSERT_TRUE(terminal.SetValue(command, "6"));
        }
        ASSERT_NO_FATAL_FAILURE(OpenWindow(kPort));
        ASSERT_NO_FATAL_FAILURE(OpenPortAndLogIn());
    }
    // The port is closed before the terminal's side of the line goes away.
    void TearDown() override {
        if (frame != nullptr && frame->comPort.PortOpen()) Click("Open");
    }
    // A click delivered as such, whether or not the button is enabled at that moment.
    void Click(const std::string& name) {
        ASSERT_NE(Find(name), nullptr) << name;
        frame->paintManager.SendNotify(Find(name), toolkit::kNotifyClick);
    }
    // Load, until the controls show the listing and the refreshes have been handled.
    void Load() {
        Click("Load");
        ASSERT_TRUE(PumpUntil([&] { return frame->params.at("LORA ID").value == "1"; }));
        ASSERT_TRUE(PumpUntil([&] { return Enabled("Save"); }));
        Pump();
    }
    // The commands the terminal received from index from on, waiting until there are count.
    std::vector<std::string> CommandsFrom(std::size_t from, std::size_t count) {
        // The work thread hands each job's button change to this thread: serve it meanwhile.
        EXPECT_TRUE(PumpUntil([&] { return terminal.CommandCount() >= from + count; },
                              std::chrono::seconds(20)));
        std::vector<std::string> all = terminal.Commands();
        return {all.begin() + static_cast<long>(from), all.end()};
    }
    int Sel(const std::string& name) const { return FindAs<toolkit::CComboUI>(name)->GetCurSel(); }
    std::string Text(const std::string& name) const { return Find(name)->GetText(); }
    // Load again, until the access point name stands stored as the terminal holds it.
    void LoadApn(const std::string& value) {
        Click("Load");
        ASSERT_TRUE(PumpUntil([&] { return frame->params.at(kApn).value == value; }));
        ASSERT_TRUE(PumpUntil([&] { return Enabled("Save"); }));
        Pump();
    }
    // The user types text into the access point name on its page, as the view hands it over.
    void TypeApn(const std::string& text) {
        FindAs<toolkit::CTabLayoutUI>("switch")->SelectItem(4);
        ASSERT_TRUE(frame->paintManager.UserEditText(Find(kApn), text));
    }
    // "Save" with LORA ID changed too; returns what the terminal received once that value is
    // confirmed and the queue has run empty.
    std::vector<std::string> SaveWithLoraId(const std::string& loraId) {
        FindAs<toolkit::CEditUI>("LORA ID")->SetText(loraId);
        const std::size_t before = terminal.CommandCount();
        Click("Save");
        EXPECT_TRUE(PumpUntil(
            [&] {
                return frame->params.at("LORA ID").value == loraId &&
                       frame->commandExchange.QueuedJobs() == 0 && Enabled("Save");
            },
            std::chrono::seconds(20)));
        const std::vector<std::string> all = terminal.Commands();
        return {all.begin() + static_cast<long>(before), all.end()};
    }
    bool Logged(const std::string& text) const {
        return frame->logEdit->GetText().find(text) != std::string::npos;
    }

    static constexpr const char* kApn = "Access Point Name";
};

// With the protocol of a terminal that dials out itself, whose page of wireless settings is
// shown: its access point name is written back.
class ValueBytes : public LoadAndSave {
  protected:
    void SetUp() override {
        ASSERT_TRUE(terminal.SetValue("At+PROMODE", "PROT"));
        LoadAndSave::SetUp();
    }
};

// A value with every letter in its place, so that a cut or shifted one shows.
std::string Letters(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

TEST_F(LoadAndSave, LoadShowsTheTerminalsValuesOnEveryPage) {
    Load();
    // One edit per page at least, and drop-downs of each conversion.
    const std::pair<const char*, const char*> texts[] = {
        {"Modem'sID number", "20240517001"},          // work mode
        {"Server's Ip", "119.123.77.21"},             // servers
        {"Serial Baudrate", "115200"},                // serial ports (by item text)
        {"DIO1 query command", "READ DIO1"},          // I/O
        {"Access Point Name", "CMNET"},               // wireless
        {"Password", "card"},                         // wireless, a password edit
        {"Lcp echo interval", "30"},                  // global
        {"dtu manage server's Ip", "120.76.104.11"},  // management
        {"LORA ID", "1"},                             // LoRa
        {"ZigBee_NetworkID", "6688"},                 // ZigBee, filled though its tab is hidden
        {"GPS Server's Ip", "119.29.132.40"},         // GPS
        {"Protocolmodel", "TRNS"},
        {"The PPP authentication", "PAP"},
        {"LORA Mode", "TRNS"},
    };
    for (const auto& [name, text] : texts) EXPECT_EQ(Text(name), text) << name;
    const std::pair<const char*, int> selections[] = {
        {"Protocolmodel", 3}, {"ActivateMethod", 0},
        {"DeviceModel", 0},   {"Debug Level", 1},
        {"LORA Rate", 2},     {"A serial port binding center", 1},
        {"DIO1 workmode", 0}, {"ZigBee_RFchannel", 0},
        {"LORA typ", 0},      {"Should Return To Main Server", 1},
    };
    for (const auto& [name, sel] : selections) EXPECT_EQ(Sel(name), sel) << name;
    for (const char* name : {"Lora2COM", "COM2Lora", "Lora2GPRS", "GPRS2Lora"}) {
        EXPECT_NE(Find(name)->GetBkImage().find("enable"), std::string::npos) << name;
    }
    EXPECT_TRUE(frame->tabGroups[7].shown);
    EXPECT_FALSE(frame->tabGroups[8].shown);
    EXPECT_FALSE(frame->tabGroups[9].shown);
    EXPECT_EQ(frame->loraVersion, "SX1278 v2.3");
}

TEST_F(LoadAndSave, SaveWritesExactlyTheChangesAndTheTerminalsOkStoresThem) {
    Load();
    FindAs<toolkit::CEditUI>("LORA ID")->SetText("77");
    FindAs<toolkit::CComboUI>("Debug Level")->SelectItem(2);
    Click("COM2Lora");  // bit 1 off: 51 becomes 49
    Pump();
    const std::size_t before = terminal.CommandCount();
    Click("Save");
    EXPECT_EQ(frame->commandExchange.QueuedJobs(), 3u);
    EXPECT_EQ(CommandsFrom(before, 3),
              (std::vector<std::string>{"AT+DEBUG=2\r\n", "AT+ZDATCHAN=49\r\n", "AT+LID=77\r\n"}));
    ASSERT_TRUE(PumpUntil([&] { return frame->params.at("LORA ID").value == "77"; }));
    EXPECT_EQ(frame->params.at("Debug Level").value, "2");
    EXPECT_EQ(frame->params.at("EL transmit channel").value, "49");
    EXPECT_EQ(terminal.Value("AT+LID"), "77");
    EXPECT_EQ(terminal.Value("AT+ZDATCHAN"), "49");

    Click("Save");
    EXPECT_EQ(frame->commandExchange.QueuedJobs(), 0u) << "nothing differs any more";
}

TEST_F(LoadAndSave, ARefusedWriteIsSentAgainByTheNextSave) {
    Load();
    FindAs<toolkit::CEditUI>("LORA ID")->SetText("88");
    terminal.RefuseNext(1);
    const std::size_t before = terminal.CommandCount();
    Click("Save");
    EXPECT_EQ(CommandsFrom(before, 1), std::vector<std::string>{"AT+LID=88\r\n"});
    const std::string refused = window::GetLangText("WorkerJobThreadProc", "SaveError", "\r\n");
    ASSERT_TRUE(
        PumpUntil([&] { return frame->logEdit->GetText().find(refused) != std::string::npos; }));
    EXPECT_EQ(frame->params.at("LORA ID").value, "1");
    EXPECT_EQ(terminal.Value("AT+LID"), "1");

    Click("Save");
    EXPECT_EQ(CommandsFrom(before + 1, 1), std::vector<std::string>{"AT+LID=88\r\n"});
    ASSERT_TRUE(PumpUntil([&] { return frame->params.at("LORA ID").value == "88"; }));
    EXPECT_EQ(terminal.Value("AT+LID"), "88");
}

TEST_F(ValueBytes, ALongValueIsShownWholeAndWrittenBackWhole) {
    const std::string apn = Letters(600);
    ASSERT_TRUE(terminal.SetValue("AT+APN", apn));
    Load();
    EXPECT_EQ(Text(kApn), apn);
    TypeApn(apn + "Z");
    EXPECT_EQ(SaveWithLoraId("77"),
              (std::vector<std::string>{"AT+APN=" + apn + "Z\r\n", "AT+LID=77\r\n"}));
    EXPECT_EQ(terminal.Value("AT+APN"), apn + "Z");
}

TEST_F(ValueBytes, ATypedValueTheListingCannotCarryIsRefusedAndOneThatFitsIsSentWhole) {
    Load();
    TypeApn(Letters(1024));
    EXPECT_EQ(SaveWithLoraId("77"), std::vector<std::string>{"AT+LID=77\r\n"});
    EXPECT_TRUE(PumpUntil([&] {
        return Logged(
            "A value of 1024 bytes or more was not written to the terminal, which could not list "
            "it back. Access Point Name\r\n");
    })) << frame->logEdit->GetText();
    EXPECT_EQ(terminal.Value("AT+APN"), "CMNET");

    // One byte less is what the terminal lists back.
    TypeApn(Letters(1023));
    EXPECT_EQ(SaveWithLoraId("78"),
              (std::vector<std::string>{"AT+APN=" + Letters(1023) + "\r\n", "AT+LID=78\r\n"}));
    LoadApn(Letters(1023));
    EXPECT_EQ(Text(kApn), Letters(1023));
}

TEST_F(ValueBytes, AListedValueTooLongToReadIsLeftAsTheTerminalHasIt) {
    ASSERT_TRUE(terminal.SetValue("AT+APN", Letters(1024)));
    Load();
    EXPECT_EQ(Text(kApn), "");
    EXPECT_EQ(SaveWithLoraId("77"), std::vector<std::string>{"AT+LID=77\r\n"});
    EXPECT_EQ(terminal.Value("AT+APN"), Letters(1024));
}

TEST_F(ValueBytes, ACodePageValueIsShownAsItsTextAndAnEditKeepsItsBytes) {
    struct Case {
        const char* what;
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"Chinese text stored on a code page 936 system", "\xD6\xD0\xCE\xC4",
         "\xE4\xB8\xAD\xE6\x96\x87"},
        {"a lone 0xFF, which is no character", "ab\xFF", "ab\xF3\xB0\x83\xBF"},
        {"a character cut in the middle", "\xD6\xD0\xD6", "\xE4\xB8\xAD\xF3\xB0\x83\x96"},
    };
    int loraId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(terminal.SetValue("AT+APN", c.stored));
        LoadApn(c.stored);
        EXPECT_EQ(Text(kApn), c.shown);
        // Untouched, it is not written while a neighbour is.
        const std::string first = std::to_string(++loraId);
        EXPECT_EQ(SaveWithLoraId(first), std::vector<std::string>{"AT+LID=" + first + "\r\n"});
        TypeApn(c.shown + "1");
        const std::string second = std::to_string(++loraId);
        EXPECT_EQ(SaveWithLoraId(second), (std::vector<std::string>{"AT+APN=" + c.stored + "1\r\n",
                                                                    "AT+LID=" + second + "\r\n"}));
        EXPECT_EQ(terminal.Value("AT+APN"), c.stored + "1");
    }
}

TEST_F(ValueBytes, ACharacterTheCodePageCannotHoldIsRefusedNotReplaced) {
    ASSERT_TRUE(terminal.SetValue("AT+APN", "\xD6\xD0\xCE\xC4"));
    Load();
    TypeApn("\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80");  // an emoji after the two characters
    EXPECT_EQ(SaveWithLoraId("77"), std::vector<std::string>{"AT+LID=77\r\n"});
    EXPECT_TRUE(PumpUntil([&] {
        return Logged(
            "A value holding a character that code page 936 cannot hold was not written to the "
            "terminal. Access Point Name\r\n");
    })) << frame->logEdit->GetText();
    EXPECT_EQ(terminal.Value("AT+APN"), "\xD6\xD0\xCE\xC4");
}

TEST_F(LoadAndSave, ADropDownShowingNoItemWritesNothingWhileAChangedNeighbourIs) {
    // Values that none of the drop-downs' items stands for.
    const std::pair<const char*, const char*> values[] = {
        {"AT+IPR", "460800"}, {"AT+DEVMODE", "XYZ"}, {"AT+LTYP", ""}, {"AT+ACTI", "NEVER"}};
    for (const auto& [command, value] : values) ASSERT_TRUE(terminal.SetValue(command, value));
    Load();
    for (const char* name : {"Serial Baudrate", "DeviceModel", "LORA typ", "ActivateMethod"}) {
        EXPECT_EQ(Sel(name), -1) << name;
    }
    EXPECT_EQ(SaveWithLoraId("77"), std::vector<std::string>{"AT+LID=77\r\n"});
    for (const auto& [command, value] : values) EXPECT_EQ(terminal.Value(command), value);
}

}  // namespace
}  // namespace windowtest
