#include "serial/build_comm_dcb.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"

namespace serial {

namespace {

bool IsBlank(char c) {
    return platform::IsBlank(c, platform::kLineBlanks);
}

bool ParseBaud(std::string_view text, DWORD* baud) {
    // Ten digits are enough for any 32-bit value and cannot overflow the 64-bit sum. The range
    // check below then takes 4294967295 and refuses 4294967296.
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFFFFFFu) return false;
    // The mode command's short forms: the first two digits of the classic rates.
    if (text.size() == 2) {
        // The length of the text decides, not the number: "12" becomes 1200 while "012" stays 12.
        // Two digits outside the list, such as "50", are taken as they stand.
        switch (value) {
            case 11:
                value = 110;
                break;
            case 15:
                value = 150;
                break;
            case 30:
                value = 300;
                break;
            case 60:
                value = 600;
                break;
            case 12:
                value = 1200;
                break;
            case 24:
                value = 2400;
                break;
            case 48:
                value = 4800;
                break;
            case 96:
                value = 9600;
                break;
            case 19:
                value = 19200;
                break;
            default:
                break;
        }
    }
    *baud = static_cast<DWORD>(value);
    return true;
}

bool ParseParity(std::string_view text, BYTE* parity) {
    if (text.size() != 1) return false;
    switch (platform::AsciiLower(text[0])) {
        case 'n':
            *parity = NOPARITY;
            return true;
        case 'e':
            *parity = EVENPARITY;
            return true;
        case 'o':
            *parity = ODDPARITY;
            return true;
        case 'm':
            *parity = MARKPARITY;
            return true;
        case 's':
            *parity = SPACEPARITY;
            return true;
        default:
            return false;
    }
}

bool ParseData(std::string_view text, BYTE* size) {
    if (text.size() != 1 || text[0] < '5' || text[0] > '8') return false;
    *size = static_cast<BYTE>(text[0] - '0');
    return true;
}

// Compares the exact text, so "1.0" or "2.0" is refused.
bool ParseStop(std::string_view text, BYTE* stop) {
    if (text == "1") {
        *stop = ONESTOPBIT;
    } else if (text == "1.5") {
        *stop = ONE5STOPBITS;
    } else if (text == "2") {
        *stop = TWOSTOPBITS;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool BuildCommDCB(const char* definition, DCB* dcb) {
    if (definition == nullptr || dcb == nullptr) {
        errno = EINVAL;
        return false;
    }
    DCB result = *dcb;
    bool stopGiven = false;
    bool anyKey = false;
    const std::string_view text(definition, std::strlen(definition));
    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        if (pos == text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        const std::string_view item = text.substr(pos, end - pos);
        pos = end;

        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            errno = EINVAL;
            return false;
        }
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        bool ok = false;
        if (platform::EqualNoCase(key, "baud")) {
            ok = ParseBaud(value, &result.BaudRate);
        } else if (platform::EqualNoCase(key, "parity")) {
            ok = ParseParity(value, &result.Parity);
        } else if (platform::EqualNoCase(key, "data")) {
            ok = ParseData(value, &result.ByteSize);
        } else if (platform::EqualNoCase(key, "stop")) {
            ok = ParseStop(value, &result.StopBits);
            stopGiven = true;
        }
        if (!ok) {
            errno = EINVAL;
            return false;
        }
        anyKey = true;
    }
    if (!anyKey) {
        errno = EINVAL;
        return false;
    }
    // 110 baud keeps the teleprinter's two stop bits unless the text says otherwise.
    if (result.BaudRate == 110 && !stopGiven) result.StopBits = TWOSTOPBITS;
    result.fParity = result.Parity != NOPARITY;
    result.fOutxCtsFlow = false;
    result.fOutX = false;
    result.fInX = false;
    result.fRtsControl = RTS_CONTROL_ENABLE;
    result.fDtrControl = DTR_CONTROL_ENABLE;
    *dcb = result;
    return true;
}

}  // namespace serial
