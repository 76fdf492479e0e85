// The window's side of showing and writing back the terminal's values: the optional tabs, the
// refresh codes in their order, the window's controls as the catalogue sees them, the jobs that
// "Save" queues, the switch toggle and the hand-over of a received listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/commands.h"
#include "exchange/messages.h"
#include "tests/window/window_fixture.h"
#include "toolkit/button.h"
#include "toolkit/combo.h"
#include "toolkit/edit.h"
#include "window/window_messages.h"

namespace exchange {
void PrintTo(const WorkerJob& job, std::ostream* os) {
    *os << "{" << job.jobType << ", " << ::testing::PrintToString(job.command) << ", "
        << ::testing::PrintToString(job.paramName) << ", " << ::testing::PrintToString(job.newValue)
        << "}";
}
}  // namespace exchange

namespace windowtest {
namespace {

using exchange::WorkerJob;

std::string Items(const std::vector<std::string>& texts) {
    std::string items;
    for (const std::string& t : texts) items += "<ListLabelElement text=\"" + t + "\"/>";
    return items;
}

std::string Combo(const std::string& name, const std::vector<std::string>& texts) {
    return "<Combo name=\"" + name + "\">" + Items(texts) + "</Combo>";
}

std::vector<std::string> Numbered(int count, int from = 0) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(std::to_string(from + i));
    return items;
}

// The tab strip, a few drop-downs, edits (the password one as the skins make it) and the LoRa
// switches.
std::string SyncSkin() {
    std::string headers;
    for (std::string_view name : window::kTabNames) {
        const std::string header(name);
        headers += "<HorizontalLayout name=\"" + header + "\" width=\"60\"><Option name=\"" +
                   header.substr(0, header.size() - 3) + "\" group=\"tabs\"/></HorizontalLayout>";
    }
    std::string switches;
    for (const char* name : {"Lora2COM", "COM2Lora", "Lora2GPRS", "GPRS2Lora"}) {
        switches += "<Button name=\"" + std::string(name) + "\" bkimage=\"switch_disable.png\"/>";
    }
    return "<Window size=\"1400,800\"><VerticalLayout>"
           "<HorizontalLayout name=\"HorizontalLayoutUI6\" width=\"1000\" height=\"30\">" +
           headers +
           "</HorizontalLayout>"
           "<TabLayout name=\"switch\"><VerticalLayout>" +
           Combo("Protocolmodel", {"PROT", "DCUDP", "DCTCP", "TRNS", "SMSCLI", "SMSSER", "HTTP",
                                   "MTCP/MRTU", "MQTT", "Own protocol"}) +
           Combo("ActivateMethod", {"AUTO", "SMSD", "CTRL", "DATA", "MIXD", "DIO"}) +
           Combo("DIO1 workmode", {"Off", "In", "Out", "Map", "Analog"}) +
           Combo("I/O1 Mode", Numbered(3)) + Combo("I/O selection", Numbered(3)) +
           Combo("Debug Level", Numbered(4)) + Combo("LORA Rate", Numbered(8, 1)) +
           Combo("LORA Mode", Numbered(3)) +
           "<Edit name=\"LORA ID\"/><Edit name=\"Access Point Name\"/>"
           "<Edit name=\"Password\" password=\"true\"/>"
           "<Edit name=\"Server's Ip\"/><Edit name=\"User Id\" maxchar=\"8\"/>"
           "<Edit name=\"FINDNETMODE\"/>" +
           switches +
           "</VerticalLayout></TabLayout><RichEdit name=\"richedit\"/></VerticalLayout></Window>";
}

const char* kSyncTexts =
    "[Protocolmodel]\nText=Own protocol\n"
    "[DIO workmode]\nText1=Off\nText2=In\nText3=Out\nText4=Map\nText5=Analog\n"
    "[QueueChangedParams]\nLineBreak=Line break in:\n";

class ParamSync : public FrameTest {
  protected:
    void SetUp() override {
        folder.Write("skin.xml", SyncSkin());
        folder.Write("Language.ini", kSyncTexts);
        Open(folder.Path(""));
        // The codes the fill posts, not what their rules post in turn.
        frame->holdRefreshes = true;
        frame->seen.clear();
        // Values that an empty store would not read back as (an empty work mode shows item 0,
        // which is written back as "0").
        Set("DIO1 workmode", "0");
        for (const char* channel :
             {"EL transmit channel", "EL transmit channel_Z", "EL transmit channel_G"}) {
            Set(channel, "0");
        }
    }
    void Set(const std::string& name, const std::string& value) {
        frame->params.at(name).value = value;
    }
    int Sel(const std::string& name) const { return FindAs<toolkit::CComboUI>(name)->GetCurSel(); }
    void Select(const std::string& name, int index) {
        FindAs<toolkit::CComboUI>(name)->SelectItem(index);
    }
    std::string Text(const std::string& name) const { return Find(name)->GetText(); }
    // The refresh codes posted so far, once they have been served.
    std::vector<WPARAM> Refreshes() {
        Pump();
        std::vector<WPARAM> codes;
        for (const TestFrame::Message& m : frame->seen) {
            if (m.msg == window::WM_PARAM_REFRESH) {
                EXPECT_EQ(m.lParam, 0);
                codes.push_back(m.wParam);
            }
        }
        frame->seen.clear();
        return codes;
    }
    std::vector<WorkerJob> Jobs() {
        std::vector<WorkerJob> jobs;
        WorkerJob job;
        while (frame->commandExchange.PopJob(job)) jobs.push_back(job);
        return jobs;
    }
    static WorkerJob Write(const std::string& name, const std::string& command,
                           const std::string& text) {
        return {exchange::JOB_WRITE, command + "=" + text + "\r\n", name, text};
    }
    // Stores what the controls show, as confirmed writes do.
    void ConfirmAll(const std::vector<WorkerJob>& jobs) {
        for (const WorkerJob& job : jobs) frame->StoreConfirmedValue(job.paramName, job.newValue);
    }
};

TEST_F(ParamSync, DeviceTypeDecidesTheOptionalTabsAndTheStrip) {
    struct Case {
        const char* deviceType;
        bool lora, zigbee, gps;
    };
    const Case cases[] = {{"K7m24-L-Z", true, false, false},
                          {"K7m24-Z", false, true, false},
                          {"K3m24", false, false, true},
                          {"K7m24", false, false, false}};
    frame->tabGroups[3].shown = false;  // not an optional tab: left as it is
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        Set("Device Type", c.deviceType);
        frame->UpdateParamControls();
        EXPECT_EQ(frame->tabGroups[7].shown, c.lora);
        EXPECT_EQ(frame->tabGroups[8].shown, c.zigbee);
        EXPECT_EQ(frame->tabGroups[9].shown, c.gps);
        EXPECT_FALSE(frame->tabGroups[3].shown);
        // The strip shows the shown tabs' headers.
        EXPECT_EQ(Find("LoraTab")->IsSelfVisible(), c.lora);
        EXPECT_EQ(Find("GPSTab")->IsSelfVisible(), c.gps);
        EXPECT_FALSE(Find("IOTab")->IsSelfVisible());
        EXPECT_TRUE(Find("WorkModeTab")->IsSelfVisible());
    }
}

TEST_F(ParamSync, FillKeepsTheLoraVersionAndShowsTheValues) {
    Set("LORA ver", "V2.1");
    Set("LORA ID", "1234");
    Set("Password", "pa ss");
    Set("ActivateMethod", "DATA");
    Set("EL transmit channel", "17");
    frame->params.at("LORA ID").active = false;  // filled all the same
    frame->UpdateParamControls();
    EXPECT_EQ(frame->loraVersion, "V2.1");
    EXPECT_EQ(Text("LORA ID"), "1234");
    EXPECT_EQ(Text("Password"), "pa ss");
    EXPECT_EQ(Sel("ActivateMethod"), 3);
    EXPECT_EQ(Find("Lora2COM")->GetBkImage(), "switch_enable.png");
    EXPECT_EQ(Find("COM2Lora")->GetBkImage(), "switch_disable.png");
    EXPECT_EQ(Find("Lora2GPRS")->GetBkImage(), "switch_enable.png");
    EXPECT_EQ(Find("GPRS2Lora")->GetBkImage(), "switch_disable.png");
}

TEST_F(ParamSync, DropDownRefreshesComeInNameOrderBeforeTheFillsOwnTwo) {
    Set("Protocolmodel", "DCUDP");  // code 0
    Set("DIO1 workmode", "4");      // item 0: code 7
    Set("I/O1 Mode", "5");          // code 19
    Set("ActivateMethod", "SMSD");  // code 1
    Set("LORA Mode", "2");          // code 17
    Set("Debug Level", "2");        // code 2
    Set("LORA Rate", "");           // cleared: nothing
    frame->UpdateParamControls();
    // Names: ActivateMethod, DIO1 workmode, Debug Level, I/O selection, I/O1 Mode, LORA Mode,
    // Protocolmodel. "I/O selection" picks DIO1, whose mode is 4.
    EXPECT_EQ(Refreshes(), (std::vector<WPARAM>{1, 7, 2, 10, 19, 17, 0, 1, 17}));
    // A second fill changes no selection: only the two of its own.
    frame->UpdateParamControls();
    EXPECT_EQ(Refreshes(), (std::vector<WPARAM>{1, 17}));
}

TEST_F(ParamSync, TheWindowsControlsAsTheCatalogueSeesThem) {
    window::WindowParamControls& c = frame->paramControls;
    EXPECT_TRUE(c.HasCombo("Debug Level"));
    EXPECT_FALSE(c.HasCombo("LORA ID")) << "an edit is no drop-down";
    EXPECT_FALSE(c.HasCombo("Nothing"));
    EXPECT_EQ(c.ComboItemCount("LORA Rate"), 8);
    EXPECT_EQ(c.ComboItemCount("LORA ID"), 0);
    EXPECT_EQ(c.ComboItemText("LORA Rate", 0), "1");
    EXPECT_EQ(c.ComboItemText("LORA Rate", 8), "");
    EXPECT_EQ(c.ComboItemText("LORA Rate", -1), "");
    EXPECT_EQ(c.ComboSelection("LORA Rate"), -1);
    EXPECT_EQ(c.ComboSelection("LORA ID"), -1);

    c.ComboSelect("Debug Level", 99);  // past the items: the last, notified
    EXPECT_EQ(c.ComboSelection("Debug Level"), 3);
    EXPECT_EQ(c.ControlText("Debug Level"), "3");
    EXPECT_EQ(Refreshes(), std::vector<WPARAM>{window::REFRESH_DEBUG_LEVEL});
    c.ComboSelect("Debug Level", 3);   // the same item: nothing
    c.ComboSelect("Debug Level", -1);  // cleared: nothing notified
    EXPECT_EQ(c.ComboSelection("Debug Level"), -1);
    EXPECT_EQ(c.ControlText("Debug Level"), "");
    EXPECT_TRUE(Refreshes().empty());
    c.ComboSelect("Nothing", 1);

    EXPECT_TRUE(c.HasControl("LORA ID"));
    EXPECT_FALSE(c.HasControl("Nothing"));
    c.SetControlText("LORA ID", "\xff\xfe\x80");
    EXPECT_EQ(c.ControlText("LORA ID"), "\xff\xfe\x80");
    c.SetControlText("Nothing", "x");
    EXPECT_EQ(c.ControlText("Nothing"), "");

    c.SetSwitch("Lora2COM", true);
    EXPECT_EQ(c.BackgroundImage("Lora2COM"), "switch_enable.png");
    c.SetSwitch("Lora2COM", false);
    EXPECT_EQ(c.BackgroundImage("Lora2COM"), "switch_disable.png");
    c.SetSwitch("Nothing", true);
    EXPECT_EQ(c.BackgroundImage("Nothing"), "");
    EXPECT_TRUE(c.SetControlVisible("LORA ID", false));
    EXPECT_FALSE(Find("LORA ID")->IsSelfVisible());
    EXPECT_FALSE(c.SetControlVisible("Nothing", false));
}

TEST_F(ParamSync, SaveQueuesTheChangedValuesAsWrites) {
    Set("LORA ID", "1");
    Set("Protocolmodel", "PROT");
    Set("EL transmit channel", "204");
    frame->UpdateParamControls();
    Jobs();

    FindAs<toolkit::CEditUI>("LORA ID")->SetText("2");
    Select("Protocolmodel", 9);
    frame->paintManager.SendNotify(Find("Lora2COM"), toolkit::kNotifyClick);
    frame->tabGroups[7].shown = true;
    ASSERT_EQ(frame->commandExchange.QueuedJobs(), 0u);
    frame->QueueChangedParams();
    const std::vector<WorkerJob> jobs = Jobs();
    // Every other parameter on the skin shows what it stores; those off it have no control.
    EXPECT_EQ(jobs, (std::vector<WorkerJob>{Write("EL transmit channel", "AT+ZDATCHAN", "205"),
                                            Write("LORA ID", "AT+LID", "2"),
                                            Write("Protocolmodel", "At+PROMODE", "CUST")}));
    ConfirmAll(jobs);
    frame->QueueChangedParams();
    EXPECT_TRUE(Jobs().empty()) << "confirmed values are stored";
}

TEST_F(ParamSync, SaveTakesOnlyShownTabs) {
    frame->UpdateParamControls();
    Jobs();
    FindAs<toolkit::CEditUI>("LORA ID")->SetText("2");            // LoRa tab
    FindAs<toolkit::CEditUI>("Server's Ip")->SetText("1.2.3.4");  // server tab
    frame->tabGroups[1].shown = false;
    frame->tabGroups[7].shown = true;
    frame->QueueChangedParams();
    EXPECT_EQ(Jobs(), std::vector<WorkerJob>{Write("LORA ID", "AT+LID", "2")});
    frame->tabGroups[7].shown = false;
    frame->QueueChangedParams();
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(ParamSync, ALineBreakIsLoggedByNameAndNotWritten) {
    frame->UpdateParamControls();
    frame->tabGroups[7].shown = true;
    Jobs();
    FindAs<toolkit::CEditUI>("Password")->SetText("sec\r\nAT+FACTORY");
    FindAs<toolkit::CEditUI>("LORA ID")->SetText("9");
    frame->QueueChangedParams();
    EXPECT_EQ(Jobs(), std::vector<WorkerJob>{Write("LORA ID", "AT+LID", "9")});
    ASSERT_TRUE(PumpUntil([&] { return !frame->logEdit->GetText().empty(); }));
    const std::string log = frame->logEdit->GetText();
    EXPECT_EQ(log, "Line break in: Password\r\n");
    EXPECT_EQ(log.find("sec"), std::string::npos);
}

TEST_F(ParamSync, SwitchClicksToggleTheImageWord) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"switch_enable.png", "switch_disable.png"},
        {"switch_disable.png", "switch_enable.png"},
        {"img/disable/a_disable.png", "img/enable/a_enable.png"},
        {"enable_disable.png", "enable_enable.png"},  // "disable" first: every one becomes enable
        {"switch_off.png", "switch_off.png"},
        {"", ""},
    };
    toolkit::CControlUI* sw = Find("GPRS2Lora");
    for (const Case& c : cases) {
        sw->SetBkImage(c.before);
        frame->paintManager.SendNotify(sw, toolkit::kNotifyClick);
        EXPECT_EQ(sw->GetBkImage(), c.after) << c.before;
    }
}

TEST_F(ParamSync, TheSaveButtonRunsTheWriteBack) {
    frame->tabGroups[7].shown = true;
    frame->UpdateParamControls();  // LoRa hidden again: no "-L"
    Set("Device Type", "K7m24-L");
    frame->UpdateParamControls();
    Jobs();
    FindAs<toolkit::CEditUI>("LORA ID")->SetText("77");
    auto* save = new toolkit::CButtonUI;
    save->SetName("Save");
    ASSERT_TRUE(dynamic_cast<toolkit::CContainerUI*>(frame->paintManager.GetRoot())->Add(save));
    frame->paintManager.SendNotify(save, toolkit::kNotifyClick);
    EXPECT_EQ(Jobs(), std::vector<WorkerJob>{Write("LORA ID", "AT+LID", "77")});
}

TEST_F(ParamSync, AReceivedListingIsParsedThenShown) {
    frame->commandExchange.ReplaceReceived(
        "AT+SHOW\r\nAccess Point Name:cmnet\r\nLORA ID:42\r\nDevice Type:K7m24-L\r\n"
        "LORA ver:V3\r\nDebug Level :2\r\nOK\r\n");
    EXPECT_EQ(frame->SendMessage(exchange::WM_PARAMS_READ, 0, 0), 0);
    EXPECT_EQ(frame->params.at("LORA ID").value, "42");
    EXPECT_EQ(Text("LORA ID"), "42");
    EXPECT_EQ(Text("Access Point Name"), "cmnet");
    EXPECT_EQ(Sel("Debug Level"), 2);
    EXPECT_TRUE(frame->tabGroups[7].shown);
    EXPECT_EQ(frame->loraVersion, "V3");
    const std::vector<WPARAM> codes = Refreshes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], static_cast<WPARAM>(window::REFRESH_ACTIVATE_METHOD));
    EXPECT_EQ(codes.back(), static_cast<WPARAM>(window::REFRESH_LORA_MODE));
}

TEST_F(ParamSync, ALoadedFilesFollowUpListingIsParsedButNotShown) {
    // The controls still show the file's values: they are what gets written back.
    FindAs<toolkit::CEditUI>("LORA ID")->SetText("from file");
    frame->commandExchange.ReplaceReceived("Access Point Name:cmnet\r\nLORA ID:42\r\nOK\r\n");
    frame->LoadFileReplyArrived();
    EXPECT_EQ(frame->params.at("LORA ID").value, "42");
    EXPECT_EQ(Text("LORA ID"), "from file");
}

TEST_F(ParamSync, ParameterFieldsTakeWholeValuesButASkinsOwnLimitHolds) {
    // What the user types, as the view hands it over.
    const auto type = [&](const char* name, const std::string& text) {
        EXPECT_TRUE(frame->paintManager.UserEditText(Find(name), text)) << name;
        return Text(name);
    };
    std::string apn;
    for (int i = 0; i < 1023; ++i) apn += static_cast<char>('a' + i % 26);
    EXPECT_EQ(type("Access Point Name", apn), apn);
    EXPECT_EQ(type("Access Point Name", apn + "z"), apn + "z") << "refused at Save, not cut here";
    EXPECT_EQ(type("User Id", "123456789"), "12345678") << "the skin's maxchar";
    // A field that shows no parameter keeps the toolkit's 255 characters.
    EXPECT_EQ(type("FINDNETMODE", std::string(300, 'n')), std::string(255, 'n'));
}

}  // namespace
}  // namespace windowtest
