#include <algorithm>
#include <cstring>

#include "platform/ascii.h"
#include "platform/profile.h"
#include "platform/profile_lines.h"

namespace platform {

namespace {

std::string LookUp(const std::string& section, const std::string& key,
                   const std::string& defaultValue, const std::string& path) {
    std::string text;
    if (!detail::ReadProfileFile(path, &text)) return defaultValue;
    const auto lines = detail::SplitProfile(text);
    const long found = detail::FindProfileKey(lines, section, key);
    if (found < 0) return defaultValue;
    return std::string(lines[static_cast<std::size_t>(found)].value);
}

}  // namespace

std::size_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, char* buffer, std::size_t size,
                                    const std::string& path) {
    if (buffer == nullptr || size == 0) return 0;
    const std::string value = LookUp(section, key, defaultValue, path);
    const std::size_t count = std::min(value.size(), size - 1);
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return count;
}

std::string ReadProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, std::size_t size,
                              const std::string& path) {
    if (size == 0) return std::string();
    std::string value = LookUp(section, key, defaultValue, path);
    if (value.size() > size - 1) value.resize(size - 1);
    return value;
}

std::vector<std::string> ReadProfileKeyNames(const std::string& section, const std::string& path) {
    std::vector<std::string> names;
    std::string text;
    if (!detail::ReadProfileFile(path, &text)) return names;
    const std::string_view wanted = TrimBlanks(section, kProfileBlanks);
    bool inSection = false;
    for (const detail::ProfileLine& line : detail::SplitProfile(text)) {
        if (line.kind == detail::ProfileLine::Kind::Section) {
            inSection = EqualNoCase(line.name, wanted);
        } else if (inSection && line.kind == detail::ProfileLine::Kind::Key) {
            names.emplace_back(line.name);
        }
    }
    return names;
}

}  // namespace platform
