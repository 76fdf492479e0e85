#include "exchange/log_mask.h"

#include "platform/ascii.h"

namespace exchange {

namespace {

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
        if (!mark.empty()) marks_.push_back(mark);
    }
}

bool LogMask::IsMarkPrefix(std::string_view text) const {
    for (const std::string& mark : marks_) {
        if (platform::StartsWithNoCase(mark, text)) return true;
    }
    return false;
}

bool LogMask::IsMark(std::string_view text) const {
    for (const std::string& mark : marks_) {
        if (platform::EqualNoCase(mark, text)) return true;
    }
    return false;
}

std::string LogMask::Feed(std::string_view bytes) {
    return Run(bytes, true);
}

std::string LogMask::FeedUnshown(std::string_view bytes) {
    // The held bytes came from shown text: they go out before what is not shown, in order.
    std::string out = Release();
    out += Run(bytes, false);
    return out;
}

std::string LogMask::Release() {
    std::string out = held_.substr(heldOut_);
    heldOut_ = held_.size();
    return out;
}

std::string LogMask::Finish() {
    std::string out = held_.substr(heldOut_);
    held_.clear();
    heldOut_ = 0;
    inValue_ = false;
    maskShown_ = false;
    return out;
}

std::string LogMask::TakeHeld(std::size_t count) {
    const std::size_t out = count < heldOut_ ? count : heldOut_;
    std::string taken = held_.substr(out, count - out);
    held_.erase(0, count);
    heldOut_ -= out;
    return taken;
}

std::string LogMask::Run(std::string_view bytes, bool shown) {
    std::string out;
    if (shown) out.reserve(bytes.size() + held_.size() + kMaskedValue.size());
    for (const char c : bytes) {
        if (inValue_) {
            if (IsLineEnd(c)) {
                inValue_ = false;
                if (shown) out.push_back(c);
            } else if (!shown) {
                continue;  // text the log does not show: only its line end counts
            } else if (c == '\0') {
                out.push_back(c);  // reveals nothing; the log stops showing the block there
            } else if (!maskShown_) {
                out.append(kMaskedValue);
                maskShown_ = true;
            }
            continue;
        }
        held_.push_back(c);
        if (!shown) heldOut_ = held_.size();
        // Show what can no longer begin a mark, from the front.
        std::size_t start = 0;
        while (start < held_.size() && !IsMarkPrefix(std::string_view(held_).substr(start))) {
            ++start;
        }
        out += TakeHeld(start);
        // A mark that ends here, also one that ends a longer candidate.
        for (std::size_t from = 0; from < held_.size(); ++from) {
            if (!IsMark(std::string_view(held_).substr(from))) continue;
            out += TakeHeld(held_.size());  // the label stays
            inValue_ = true;
            maskShown_ = false;
            break;
        }
    }
    return out;
}

std::string MaskSecrets(std::string_view text) {
    LogMask mask;
    std::string out = mask.Feed(text);
    out += mask.Finish();
    return out;
}

}  // namespace exchange
