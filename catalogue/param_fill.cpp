#include "catalogue/param_fill.h"

#include <climits>
#include <string>

#include "catalogue/activate_words.h"
#include "catalogue/switch_table.h"
#include "catalogue/value_fields.h"
#include "platform/decimal_number.h"

namespace catalogue {
namespace {

enum class Fill {
    Protocol,        // by item text, then by the ten protocol words
    Exfun,           // 0 and 3 on items 0 and 1
    NetMode,         // 0 on item 0, k + 3 on item k
    DeviceModel,     // "CLI" and "SVR"
    ItemText,        // the item whose text is the value
    LoraTyp,         // numbered from 1; an empty value leaves it
    ActivateMethod,  // the six method words
    BindingCentre,   // 0, 1, 2, 4, 8, 16, 255
    Dio3Workmode,    // 0 and 6
    Dio12Workmode,   // 0, 1, 2, 3 and 6 (4 and 5 belong to the I/O modes)
    RfChannel,       // numbered from 11
    FromOne,         // numbered from 1
    IoSelection,     // the DIO line whose work mode is 4
    IoMode,          // 4 and 5 on items 1 and 2
    Index,           // the value is the item; an empty value leaves it
};

struct FillRow {
    std::string_view name;
    Fill rule;
};

constexpr FillRow kFillRows[] = {
    {"Protocolmodel", Fill::Protocol},
    {"EXFUN", Fill::Exfun},
    {"net mode", Fill::NetMode},
    {"DeviceModel", Fill::DeviceModel},
    {"DIO1 interface", Fill::ItemText},
    {"DIO2 interface", Fill::ItemText},
    {"DIO3 interface", Fill::ItemText},
    {"Transferprotocol", Fill::ItemText},
    {"Dtumanagetransferprotocol", Fill::ItemText},
    {"Serial 2 Baudrate", Fill::ItemText},
    {"Serial Baudrate", Fill::ItemText},
    {"RS485 Baudrate", Fill::ItemText},
    {"Serial port commu mode", Fill::ItemText},
    {"Serial 2 port commu mode", Fill::ItemText},
    {"RS485 port commu mode", Fill::ItemText},
    {"The PPP authentication", Fill::ItemText},
    {"LORA Mode", Fill::ItemText},
    {"LORA typ", Fill::LoraTyp},
    {"ActivateMethod", Fill::ActivateMethod},
    {"A serial port binding center", Fill::BindingCentre},
    {"A serial 2 port binding center", Fill::BindingCentre},
    {"RS485 port binding center", Fill::BindingCentre},
    {"DIO3 workmode", Fill::Dio3Workmode},
    {"DIO1 workmode", Fill::Dio12Workmode},
    {"DIO2 workmode", Fill::Dio12Workmode},
    {"ZigBee_RFchannel", Fill::RfChannel},
    {"ActivationInterface", Fill::FromOne},
    {"Debugging  port", Fill::FromOne},
    {"LORA Rate", Fill::FromOne},
    {"I/O selection", Fill::IoSelection},
    {"I/O1 Mode", Fill::IoMode},
    {"I/O2 Mode", Fill::IoMode},
};

Fill RuleOf(std::string_view name) {
    for (const FillRow& row : kFillRows) {
        if (row.name == name) return row.rule;
    }
    return Fill::Index;
}

constexpr std::string_view kProtocolWords[] = {"PROT",   "DCUDP", "DCTCP",     "TRNS", "SMSCLI",
                                               "SMSSER", "HTTP",  "MTCP/MRTU", "MQTT", "CUST"};
constexpr int kBindingValues[] = {0, 1, 2, 4, 8, 16, 255};

// The position of word in words; -1 when it is none of them.
template <std::size_t N>
int WordIndex(const std::string_view (&words)[N], std::string_view word) {
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i] == word) return static_cast<int>(i);
    }
    return -1;
}

class ComboFill {
  public:
    ComboFill(ParamControls& controls, const std::string& name)
        : controls_(controls), name_(name) {}

    // The toolkit's select with an index that may lie outside int: below 0 clears, past the
    // items takes the last.
    void Select(long long index) const {
        if (index < 0) index = -1;
        if (index > INT_MAX) index = INT_MAX;
        controls_.ComboSelect(name_, static_cast<int>(index));
    }
    void Clear() const { Select(-1); }
    // The first item whose text is value; cleared when none is.
    void SelectText(const std::string& value) const {
        const int count = controls_.ComboItemCount(name_);
        for (int i = 0; i < count; ++i) {
            if (controls_.ComboItemText(name_, i) == value) {
                Select(i);
                return;
            }
        }
        Clear();
    }

  private:
    ParamControls& controls_;
    const std::string& name_;
};

const std::string& StoredValue(const ParamMap& params, std::string_view name) {
    static const std::string kEmpty;
    const auto it = params.find(name);
    return it != params.end() ? it->second.value : kEmpty;
}

void FillCombo(const ParamMap& params, const std::string& name, const std::string& v,
               ParamControls& controls) {
    const ComboFill combo(controls, name);
    const long long n = platform::DecimalPrefix(v);
    switch (RuleOf(name)) {
        case Fill::Protocol: {
            combo.SelectText(v);
            if (v == "-1") {
                combo.Clear();
            } else if (const int word = WordIndex(kProtocolWords, v); word >= 0) {
                combo.Select(word);
            }
            break;
        }
        case Fill::Exfun:
            if (n == 0) combo.Select(0);
            if (n == 3) combo.Select(1);
            break;
        case Fill::NetMode:
            if (n == 0) combo.Select(0);
            if (n > 3) combo.Select(n - 3);
            break;
        case Fill::DeviceModel:
            if (v == "SVR") combo.Select(1);
            if (v == "CLI") combo.Select(0);
            if (v == "-1") combo.Clear();
            break;
        case Fill::ItemText:
            combo.SelectText(v);
            break;
        case Fill::LoraTyp:
            if (!v.empty()) combo.Select(n - 1);
            break;
        case Fill::ActivateMethod:
            if (v == "-1") {
                combo.Clear();
            } else if (const int word = WordIndex(kActivateWords, v); word >= 0) {
                combo.Select(word);
            }
            break;
        case Fill::BindingCentre:
            for (int i = 0; i < static_cast<int>(std::size(kBindingValues)); ++i) {
                if (n == kBindingValues[i]) combo.Select(i);
            }
            break;
        case Fill::Dio3Workmode:
            combo.Select(n == 6 ? 1 : 0);
            break;
        case Fill::Dio12Workmode:
            combo.Select(n == 4 || n == 5 ? 0 : n == 6 ? 4 : n);
            break;
        case Fill::RfChannel:
            combo.Select(n - 11);
            break;
        case Fill::FromOne:
            combo.Select(n - 1);
            break;
        case Fill::IoSelection: {
            // Its own value means nothing: the line whose work mode is 4 is the chosen input.
            constexpr std::string_view kModes[] = {"DIO1 workmode", "DIO2 workmode",
                                                   "DIO3 workmode"};
            for (int i = 0; i < 3; ++i) {
                if (StoredValue(params, kModes[i]) == "4") {
                    combo.Select(i);
                    break;
                }
            }
            break;
        }
        case Fill::IoMode:
            combo.Select(n == 4 ? 1 : n == 5 ? 2 : 0);
            break;
        case Fill::Index:
            if (!v.empty()) combo.Select(n);
            break;
    }
}

void FillSwitches(const std::string& name, const std::string& v, ParamControls& controls) {
    const SwitchRow* row = FindSwitchRow(name);
    if (row == nullptr) return;
    const int n = platform::DecimalPrefix(v);
    for (const SwitchBit& s : row->switches) {
        controls.SetSwitch(std::string(s.control), ((n >> s.bit) & 1) != 0);
    }
}

}  // namespace

std::int32_t OptionalTabFor(std::string_view deviceType) {
    if (deviceType.find("-L") != std::string_view::npos) return kLoraTabGroup;
    if (deviceType.find("-Z") != std::string_view::npos) return kZigbeeTabGroup;
    if (deviceType.find("K3m24") != std::string_view::npos) return kGpsTabGroup;
    return kNoOptionalTab;
}

void FillParamControls(const ParamMap& params, ParamControls& controls) {
    for (const auto& [name, rec] : params) {
        if (rec.controlType == kCombobox) {
            if (controls.HasCombo(name)) FillCombo(params, name, rec.value, controls);
        } else if (rec.controlType == kEdit) {
            ShowValue(controls, name, rec.value);
        } else if (rec.controlType == kLine) {
            FillSwitches(name, rec.value, controls);
        }
    }
}

}  // namespace catalogue
