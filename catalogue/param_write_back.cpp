#include "catalogue/param_write_back.h"

#include <optional>
#include <string_view>

#include "catalogue/activate_words.h"
#include "catalogue/switch_table.h"
#include "catalogue/value_fields.h"
#include "platform/decimal_number.h"

namespace catalogue {
namespace {

enum class Write {
    Protocol,         // the text; the custom item as "CUST"
    Exfun,            // items 0 and 1 are 0 and 3, others their index
    NetMode,          // item 0 is 0, item k is k + 3
    DeviceModel,      // "CLI", "SVR" or "-1"
    ActivateMethod,   // the six method words, or the empty text
    Text,             // the item's text, an empty one included
    TextUnlessEmpty,  // the item's text; nothing when none is selected
    LoraTyp,          // numbered from 1
    BindingCentre,    // 0, 1, 2, 4, 8, 16, 255
    DioWorkmode,      // the work mode of the item's Language.ini text
    FromOne,          // numbered from 1
    IoMode,           // items 1 and 2 are 4 and 5
    IoSelection,      // no command of its own: the chosen line's work mode becomes 4
    IoControl,        // the mapping centre; all but item 6 make the line's work mode 5
    Index,            // the item's index
};

struct WriteRow {
    std::string_view name;
    Write rule;
    int line = 0;  // the DIO line (1 to 3) of a side write
};

constexpr WriteRow kWriteRows[] = {
    {"Protocolmodel", Write::Protocol},
    {"EXFUN", Write::Exfun},
    {"net mode", Write::NetMode},
    {"DeviceModel", Write::DeviceModel},
    {"ActivateMethod", Write::ActivateMethod},
    {"The PPP authentication", Write::Text},
    {"DIO1 interface", Write::Text},
    {"DIO2 interface", Write::Text},
    {"DIO3 interface", Write::Text},
    {"Transferprotocol", Write::Text},
    {"Dtumanagetransferprotocol", Write::Text},
    {"Serial Baudrate", Write::Text},
    {"Serial 2 Baudrate", Write::Text},
    {"RS485 Baudrate", Write::Text},
    {"Serial port commu mode", Write::Text},
    {"Serial 2 port commu mode", Write::Text},
    {"RS485 port commu mode", Write::Text},
    {"LORA Mode", Write::TextUnlessEmpty},
    {"LORA Rate", Write::TextUnlessEmpty},
    {"ZigBee_RFchannel", Write::TextUnlessEmpty},
    {"LORA typ", Write::LoraTyp},
    {"A serial port binding center", Write::BindingCentre},
    {"A serial 2 port binding center", Write::BindingCentre},
    {"RS485 port binding center", Write::BindingCentre},
    {"DIO1 workmode", Write::DioWorkmode},
    {"DIO2 workmode", Write::DioWorkmode},
    {"DIO3 workmode", Write::DioWorkmode},
    {"ActivationInterface", Write::FromOne},
    {"Debugging  port", Write::FromOne},
    {"I/O1 Mode", Write::IoMode},
    {"I/O2 Mode", Write::IoMode},
    {"I/O selection", Write::IoSelection},
    {"I/O1 control", Write::IoControl, 1},
    {"I/O2 control", Write::IoControl, 2},
    {"I/O3 control", Write::IoControl, 3},
};

const WriteRow& RowOf(std::string_view name) {
    static constexpr WriteRow kOther{"", Write::Index};
    for (const WriteRow& row : kWriteRows) {
        if (row.name == name) return row;
    }
    return kOther;
}

constexpr std::string_view kDioWorkmodeKeys[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
constexpr std::string_view kDioWorkmodeValues[] = {"0", "1", "2", "3", "6"};

std::string WorkmodeName(int line) {
    return "DIO" + std::to_string(line) + " workmode";
}

// A write into "DIOk workmode" implied by another drop-down: compared with and named after that
// entry, whatever its own active flag and tab.
void SideWrite(const ParamMap& params, int line, const std::string& text, WriteBackHost& host) {
    const auto it = params.find(WorkmodeName(line));
    if (it != params.end()) QueueParamSave(*it, text, host);
}

void WriteCombo(const ParamMap& params, const ParamMap::value_type& entry,
                const ParamControls& controls, WriteBackHost& host) {
    const std::string& name = entry.first;
    const int sel = controls.ComboSelection(name);
    const std::string t = controls.ControlText(name);
    const WriteRow& row = RowOf(name);
    // A drop-down that shows no item says nothing about the terminal's value (one that none of
    // its items stands for, most often): it is left alone. The DIO work modes are the exception:
    // their values 4 and 5 have no item, and the I/O rows' side writes come after them.
    auto save = [&](const std::string& text) { QueueParamSave(entry, text, host); };
    switch (row.rule) {
        case Write::Protocol: {
            if (sel < 0) break;
            const std::string custom = host.LangText("Protocolmodel", "Text");
            save(t == custom ? "CUST" : t);
            break;
        }
        case Write::Exfun:
            if (sel >= 0) save(sel == 1 ? "3" : std::to_string(sel));
            break;
        case Write::NetMode:
            if (sel >= 0) save(sel == 0 ? "0" : std::to_string(sel + 3));
            break;
        case Write::DeviceModel:
            if (sel >= 0) save(sel == 0 ? "CLI" : sel == 1 ? "SVR" : "-1");
            break;
        case Write::ActivateMethod:
            if (sel < 0) break;
            save(sel < static_cast<int>(std::size(kActivateWords))
                     ? std::string(kActivateWords[sel])
                     : std::string());
            break;
        case Write::Text:
            if (sel >= 0) save(t);
            break;
        case Write::TextUnlessEmpty:
            if (!t.empty()) save(t);
            break;
        case Write::LoraTyp:
            if (sel >= 0) save(std::to_string(sel + 1));
            break;
        case Write::BindingCentre:
            if (sel == 0) {
                save("0");
            } else if (sel == 6) {
                save("255");
            } else if (sel > 0 && sel < 64) {
                // Items 1 to 5 are the single centres 1, 2, 4, 8 and 16. A list long enough for
                // 2 to the power 63 has no meaning to the terminal: nothing is written then.
                save(std::to_string(1ULL << (sel - 1)));
            }
            break;
        case Write::DioWorkmode: {
            std::string text = "0";
            if (!t.empty()) {
                for (std::size_t i = 0; i < std::size(kDioWorkmodeKeys); ++i) {
                    if (t == host.LangText("DIO workmode", std::string(kDioWorkmodeKeys[i]))) {
                        text = kDioWorkmodeValues[i];
                        break;
                    }
                }
            }
            save(text);
            break;
        }
        case Write::FromOne:
            if (sel != -1) save(std::to_string(sel + 1));
            break;
        case Write::IoMode:
            if (sel > 0) save(std::to_string(sel + 3));
            break;
        case Write::IoSelection:
            if (sel >= 0 && sel <= 2) SideWrite(params, sel + 1, "4", host);
            break;
        case Write::IoControl:
            if (sel == -1) break;
            save(std::to_string(sel));
            if (sel != 6) SideWrite(params, row.line, "5", host);
            break;
        case Write::Index:
            if (sel != -1) save(std::to_string(sel));
            break;
    }
}

void WriteSwitches(const ParamMap::value_type& entry, const ParamControls& controls,
                   WriteBackHost& host) {
    const SwitchRow* row = FindSwitchRow(entry.first);
    if (row == nullptr) return;  // "Device Type" is never written
    int bits = platform::DecimalPrefix(entry.second.value) & row->keptBits;
    for (const SwitchBit& s : row->switches) {
        if (IsSwitchEnabled(controls, std::string(s.control))) bits |= 1 << s.bit;
    }
    QueueParamSave(entry, std::to_string(bits), host);
}

// The edit's text back in the bytes of the coding it was shown in. A character that coding
// cannot hold is never replaced by another: the value is not written, and the log names it.
void SaveEdit(const ParamMap::value_type& entry, const ParamControls& controls,
              WriteBackHost& host) {
    const std::optional<std::string> value = EditedValue(controls, entry.first);
    if (!value) {
        host.LogLine(host.LangText(kRefusedSection, kNotInCodePageKey) + " " + entry.first +
                     "\r\n");
        return;
    }
    QueueParamSave(entry, *value, host);
}

}  // namespace

void QueueChangedParams(const ParamMap& params, const ParamControls& controls,
                        WriteBackHost& host) {
    for (const auto& entry : params) {
        const auto& [name, rec] = entry;
        if (!rec.active || !host.TabShown(rec.tabGroup)) continue;
        if (rec.controlType == kCombobox) {
            if (controls.HasCombo(name)) WriteCombo(params, entry, controls, host);
        } else if (rec.controlType == kEdit) {
            if (controls.HasControl(name)) SaveEdit(entry, controls, host);
        } else if (rec.controlType == kLine) {
            WriteSwitches(entry, controls, host);
        }
    }
}

void QueueParamSave(const ParamMap::value_type& entry, const std::string& text,
                    WriteBackHost& host) {
    const auto& [name, rec] = entry;
    if (text == rec.value) return;
    if (text.find_first_of("\r\n") != std::string::npos) {
        host.LogLine(host.LangText(kRefusedSection, kLineBreakKey) + " " + name + "\r\n");
        return;
    }
    if (text.size() > kLongestValue) {
        host.LogLine(host.LangText(kRefusedSection, kTooLongKey) + " " + name + "\r\n");
        return;
    }
    host.QueueWrite(name, rec.atCommand, text);
}

bool IsSwitchEnabled(const ParamControls& controls, const std::string& name) {
    return controls.BackgroundImage(name).find("enable") != std::string::npos;
}

}  // namespace catalogue
