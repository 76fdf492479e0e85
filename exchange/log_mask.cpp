#include "exchange/log_mask.h"

#include <cctype>

namespace exchange {

namespace {

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string UpperText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Upper(c);
    return out;
}

bool StartsWithNoCase(std::string_view upperMark, std::string_view text) {
    if (text.size() > upperMark.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Upper(text[i]) != upperMark[i]) return false;
    }
    return true;
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

const std::vector<std::string>& SecretMarks() {
    // Password, MQTT Password, DTU SMS configure password, Sms Daemon Password, On-line data,
    // Offline data: the label of each in the listing, then its command.
    static const std::vector<std::string> marks = {
        "PPP Authentication Password:",
        "AT+PASSWORD=",
        "MQTT Password:",
        "AT+MQTTPASSWORD=",
        "DTU SMS configure password:",
        "AT+SMSCPW=",
        "Sms Daemon Password:",
        "AT+SMSDPSWD=",
        "Data Daemon PPP On Password:",
        "AT+DONPSWD=",
        "Data Daemon PPP Off Password:",
        "AT+DOFFPSWD=",
    };
    return marks;
}

LogMask::LogMask(std::vector<std::string> marks) {
    for (const std::string& mark : marks) {
        if (!mark.empty()) marks_.push_back(UpperText(mark));
    }
}

bool LogMask::IsMarkPrefix(std::string_view text) const {
    for (const std::string& mark : marks_) {
        if (StartsWithNoCase(mark, text)) return true;
    }
    return false;
}

bool LogMask::IsMark(std::string_view text) const {
    for (const std::string& mark : marks_) {
        if (mark.size() == text.size() && StartsWithNoCase(mark, text)) return true;
    }
    return false;
}

std::string LogMask::Feed(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + held_.size() + kMaskedValue.size());
    for (const char c : bytes) {
        if (inValue_) {
            if (IsLineEnd(c)) {
                inValue_ = false;
                out.push_back(c);
            } else if (c == '\0') {
                out.push_back(c);  // reveals nothing; the log stops showing the block there
            } else if (!maskShown_) {
                out.append(kMaskedValue);
                maskShown_ = true;
            }
            continue;
        }
        held_.push_back(c);
        // Show what can no longer begin a mark, from the front.
        std::size_t start = 0;
        while (start < held_.size() && !IsMarkPrefix(std::string_view(held_).substr(start))) {
            ++start;
        }
        out.append(held_, 0, start);
        held_.erase(0, start);
        // A mark that ends here, also one that ends a longer candidate.
        for (std::size_t from = 0; from < held_.size(); ++from) {
            if (!IsMark(std::string_view(held_).substr(from))) continue;
            out.append(held_);  // the label stays
            held_.clear();
            inValue_ = true;
            maskShown_ = false;
            break;
        }
    }
    return out;
}

std::string LogMask::Finish() {
    std::string out = std::move(held_);
    held_.clear();
    inValue_ = false;
    maskShown_ = false;
    return out;
}

std::string MaskSecrets(std::string_view text) {
    LogMask mask;
    std::string out = mask.Feed(text);
    out += mask.Finish();
    return out;
}

}  // namespace exchange
