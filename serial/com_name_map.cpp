#include "serial/com_name_map.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/ascii.h"
#include "platform/process.h"
#include "platform/profile.h"

namespace serial {

namespace {

constexpr const char* kSection = "Ports";
constexpr std::size_t kPathSize = 4096;

struct Family {
    std::string_view prefix;
    int firstNumber;
    int count;  // devices of the family that have a number
};

// The ranges must not overlap, or the two fixed lookups would stop being inverses: ttyS0 to ttyS31
// are 1 to 32, ttyUSB0 to ttyUSB31 are 33 to 64, and ttyACM starts at 65. The last count keeps 65
// plus the index within an int.
constexpr Family kFamilies[] = {
    {"ttyS", 1, 32},
    {"ttyUSB", 33, 32},
    {"ttyACM", 65, std::numeric_limits<int>::max() - 65},
};

// Decimal digits without a leading zero (except "0" itself), as a number that fits an int.
std::optional<int> PlainNumber(std::string_view digits) {
    // Allowing one spelling per number keeps "ttyS01" from passing as another name for ttyS1.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    // from_chars would accept a minus sign, so anything but digits is turned away first. What it
    // can still report is a number too large for an int.
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The port number of a key "COM<n>" (n from 1, no leading zeros), or nothing.
std::optional<int> PortKey(std::string_view key) {
    if (key.size() < 4 || !platform::StartsWithNoCase(key, "COM")) return std::nullopt;
    const std::optional<int> number = PlainNumber(key.substr(3));
    if (!number || *number <= 0) return std::nullopt;
    return number;
}

// A mapped value as a device path: a bare name lives under /dev.
std::string AsDevicePath(std::string_view value) {
    value = value.substr(0, std::min(value.size(), kPathSize - 1));
    std::string path(value);
    if (!path.empty() && path.find('/') == std::string::npos) path = "/dev/" + path;
    return path;
}

}  // namespace

ComNameMap::ComNameMap() : configPath_(DefaultConfigPath()) {}

ComNameMap::ComNameMap(std::string configPath) : configPath_(std::move(configPath)) {}

std::string ComNameMap::DefaultConfigPath() {
    // No separator is added here, so the folder has to end with one.
    return platform::ProgramFolder() + "config.ini";
}

std::string ComNameMap::MappedValue(int portNumber) const {
    return AsDevicePath(platform::ReadProfileString(kSection, "COM" + std::to_string(portNumber),
                                                    "", kPathSize, configPath_));
}

// Whether the device exists is not checked. Without an entry in the file, 34 gives "/dev/ttyUSB1".
std::optional<std::string> ComNameMap::DevicePath(int portNumber) const {
    if (portNumber <= 0) return std::nullopt;
    std::string mapped = MappedValue(portNumber);
    if (!mapped.empty()) return mapped;
    const std::optional<std::string> fixed = FixedDeviceName(portNumber);
    if (!fixed) return std::nullopt;
    return "/dev/" + *fixed;
}

std::vector<ComNameMap::Mapping> ComNameMap::MappedPorts() const {
    // One pass over the section. As in a lookup, the first key of a number is the one that
    // counts, even when its value is empty and a later one's is not.
    std::vector<Mapping> keys;
    platform::ForEachProfileKey(kSection, configPath_,
                                [&keys](std::string_view key, std::string_view value) {
                                    if (const std::optional<int> number = PortKey(key)) {
                                        keys.push_back({*number, AsDevicePath(value)});
                                    }
                                });
    const auto byNumber = [](const Mapping& a, const Mapping& b) {
        return a.portNumber < b.portNumber;
    };
    // A section kept by hand mostly lists its ports in order: no sort then.
    if (!std::is_sorted(keys.begin(), keys.end(), byNumber)) {
        std::stable_sort(keys.begin(), keys.end(), byNumber);
    }
    std::vector<Mapping> mappings;
    mappings.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool first = i == 0 || keys[i - 1].portNumber != keys[i].portNumber;
        if (first && !keys[i].devicePath.empty()) mappings.push_back(std::move(keys[i]));
    }
    return mappings;
}

// Expects the bare device name, without "/dev/". "ttyUSB1" gives 33 + 1 = 34, while "ttyS32" is
// past its family's count and gives nothing.
std::optional<int> ComNameMap::FixedNumber(std::string_view deviceName) {
    for (const Family& family : kFamilies) {
        if (deviceName.substr(0, family.prefix.size()) != family.prefix) continue;
        const std::optional<int> index = PlainNumber(deviceName.substr(family.prefix.size()));
        // Giving up at the first matching prefix is enough, as no prefix in the table begins
        // another.
        if (!index || *index >= family.count) return std::nullopt;
        return family.firstNumber + *index;
    }
    return std::nullopt;
}

std::optional<std::string> ComNameMap::FixedDeviceName(int portNumber) {
    for (const Family& family : kFamilies) {
        // The lower bound is tested first, so the difference is never negative; zero and negative
        // numbers match no family.
        if (portNumber >= family.firstNumber && portNumber - family.firstNumber < family.count) {
            return std::string(family.prefix) + std::to_string(portNumber - family.firstNumber);
        }
    }
    return std::nullopt;
}

}  // namespace serial
