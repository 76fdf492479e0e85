/*
 * Models the terminal as a mode, a list of parameter values and a clock text. Handle asks Answers
 * whether the mode reacts to the unit, takes the echo, and then either changes mode or lets
 * Execute run the command. values_ runs parallel to the table from Fields(), so an index found
 * there is used directly here. The caller owns all timing: it decides when to call EndBoot,
 * LeaveSetting or, after an answer with rebootAfter, Boot.
 */
#include "tests/terminal/device.h"

#include <cctype>

#include "tests/terminal/fields.h"
#include "tests/terminal/replies.h"
#include "tests/terminal/text.h"

namespace testterminal {
namespace {

// The command part of a unit: line breaks around it and anything before the first "AT"
// dropped (a stray poll "s" or noise in front of a command does not spoil it).
std::string_view Body(std::string_view unit) {
    while (unit.ends_with("\r\n")) unit.remove_suffix(2);
    const size_t at = FindAt(unit);
    // Without an "AT" the body is empty, which ParseWrite takes as no write and Execute answers
    // with an error.
    return at == std::string_view::npos ? std::string_view() : unit.substr(at);
}

// Reads exactly count decimal digits and checks the number against low and high, both included; a
// sign or blank fails.
bool Digits(std::string_view text, size_t from, size_t count, int low, int high) {
    if (from + count > text.size()) return false;
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
    }
    return value >= low && value <= high;
}

// "yyyy/mm/dd,hh:mm:ss",zone with the zone a number of quarter hours.
bool ValidClock(std::string_view value) {
    // 23 is the shortest form: a quote, 19 characters of date and time, a quote at 20, a comma at
    // 21 and one zone digit at 22.
    if (value.size() < 23 || value[0] != '"' || value[20] != '"' || value[21] != ',') return false;
    const std::string_view t = value.substr(1, 19);
    if (t[4] != '/' || t[7] != '/' || t[10] != ',' || t[13] != ':' || t[16] != ':') return false;
    if (!Digits(t, 0, 4, 1970, 2099) || !Digits(t, 5, 2, 1, 12) || !Digits(t, 8, 2, 1, 31) ||
        !Digits(t, 11, 2, 0, 23) || !Digits(t, 14, 2, 0, 59) || !Digits(t, 17, 2, 0, 59)) {
        return false;
    }
    std::string_view zone = value.substr(22);
    if (zone.starts_with("-") || zone.starts_with("+")) zone.remove_prefix(1);
    // The sign is already gone, so "+32" is checked as 32, which is 8 hours; 48 quarters allow 12
    // hours either way, and a bare sign fails.
    return !zone.empty() && zone.size() <= 2 && Digits(zone, 0, zone.size(), 0, 48);
}

}  // namespace

Device::Device() {
    Factory();
}

void Device::Factory() {
    // The device type is what the hardware is, not a setting: a reset keeps it.
    const int type = FindFieldByLabel("Device Type:");
    // The constructor's call finds no values yet, so the type then comes from the table.
    const std::string keptType =
        values_.empty() ? std::string() : values_[static_cast<size_t>(type)];
    values_.clear();
    // Filled in table order, because Listing and the field lookups rely on equal indexes.
    for (const Field& f : Fields()) values_.emplace_back(f.factory);
    if (!keptType.empty()) values_[static_cast<size_t>(type)] = keptType;
}

std::string Device::Boot() {
    mode_ = Mode::kBooting;
    return std::string(kBootPrompt);
}

void Device::EndBoot() {
    // Does nothing once "s" has led to setting mode, so a late call cannot throw the user out of
    // it.
    if (mode_ == Mode::kBooting) mode_ = Mode::kData;
}

std::string Device::LeaveSetting() {
    mode_ = Mode::kData;
    return std::string(kTimeoutNotice);
}

bool Device::Answers(std::string_view unit) const {
    switch (mode_) {
        case Mode::kBooting:
            return unit == "s";
        case Mode::kData:
            return unit == "+++";
        case Mode::kSetting:
            return unit != "s";
        case Mode::kGone:
            return false;
    }
    return false;
}

std::optional<Write> Device::ParseWrite(std::string_view unit) {
    const std::string_view body = Body(unit);
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view command = body.substr(0, eq);
    if (FindFieldByCommand(command) < 0) return std::nullopt;
    // Only the first "=" separates, so "AT+APN=a=b" gives the value "a=b".
    return Write{std::string(command), std::string(body.substr(eq + 1))};
}

std::string Device::Echo(std::string_view unit) const {
    return (mode_ == Mode::kSetting && echo && unit != "+++") ? std::string(unit) : std::string();
}

std::string Device::Refusal(std::string_view unit) const {
    return Echo(unit) + std::string(kError);
}

Answer Device::Handle(std::string_view unit, bool writeAllowed) {
    Answer answer;
    if (!Answers(unit)) return answer;
    // The echo depends on the mode, so it is taken before any change: "s" at boot gets none, while
    // AT+QUIT still does.
    answer.text = Echo(unit);
    if (unit == "+++") {
        mode_ = Mode::kSetting;
        answer.text += kEnterSetting;
        return answer;
    }
    // Answers lets only "s" through while booting, so no further check of the unit is needed.
    if (mode_ == Mode::kBooting) {
        mode_ = Mode::kSetting;
        answer.text += kCommandList;
        return answer;
    }
    answer.text += Execute(unit, writeAllowed, answer);
    return answer;
}

std::string Device::Execute(std::string_view unit, bool writeAllowed, Answer& answer) {
    const std::string_view body = Body(unit);
    const size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
        const std::string name = ToUpper(body.substr(0, eq));
        const std::string_view value = body.substr(eq + 1);
        // The clock has no row in the table, so it is handled before the lookup, and writeAllowed
        // does not apply to it.
        if (name == "AT+EXCCLK") {
            if (!ValidClock(value)) return std::string(kError);
            clock_ = std::string(value);
            return std::string(kOk);
        }
        const int field = FindFieldByCommand(name);
        if (field < 0 || !writeAllowed) return std::string(kError);
        values_[static_cast<size_t>(field)] = std::string(value);
        return std::string(kOk);
    }
    const std::string name = ToUpper(body);
    if (name == "AT") return std::string(kOk);
    if (name == "AT+SHOW") {
        // The text holds just the echo at this point: for "AT+SHOW\r\n" with echo on, the listing
        // starts at 9.
        answer.listingAt = answer.text.size();
        return Listing();
    }
    if (name == "AT+LIST") return std::string(kCommandList) + std::string(kOk);
    if (name == "AT+QUIT") {
        mode_ = Mode::kData;
        // The restart is only requested here; the mode is plain data mode until the caller acts on
        // it.
        answer.rebootAfter = rebootOnQuit;
        return std::string(kOk);
    }
    if (name == "AT+FACTORY") {
        Factory();
        return std::string(kOk);
    }
    if (name == "AT+VER") return std::string(kVersion) + std::string(kOk);
    if (name == "AT+CPIN?") return std::string(kPin) + std::string(kOk);
    if (name == "AT+CSQ") return std::string(kSignal) + std::string(kOk);
    if (name == "AT+FINDNETMODE") return std::string(kNetMode) + std::string(kOk);
    if (name == "AT+READFILELOG") return std::string(kEventLog) + std::string(kOk);
    return std::string(kError);
}

std::string Device::Listing() const {
    std::string out;
    const auto fields = Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        out += fields[i].label;
        out += values_[i];
        out += "\r\n";
        // The IMEI line is no parameter and has no row; it is slipped in behind the first one.
        if (i == 0) out += kImeiLine;
    }
    out += kOk;
    return out;
}

}  // namespace testterminal
