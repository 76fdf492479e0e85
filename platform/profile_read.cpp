#include <algorithm>
#include <cstring>

#include "platform/profile.h"
#include "platform/profile_cache.h"

namespace platform {

namespace {

// The value, or the default, cut to size - 1 bytes (size is at least 1). Only what is kept is
// copied, so a huge value costs nothing beyond the parsed file.
template <typename Take>
std::size_t LookUp(const std::string& section, const std::string& key,
                   const std::string& defaultValue, std::size_t size, const std::string& path,
                   Take&& take) {
    const std::shared_ptr<const detail::ProfileIndex> file = detail::LoadProfile(path);
    std::string_view value = defaultValue;
    if (file) {
        if (const auto found = file->Find(section, key)) value = *found;
    }
    value = value.substr(0, std::min(value.size(), size - 1));
    take(value);
    return value.size();
}

}  // namespace

std::size_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, char* buffer, std::size_t size,
                                    const std::string& path) {
    if (buffer == nullptr || size == 0) return 0;
    return LookUp(section, key, defaultValue, size, path, [buffer](std::string_view value) {
        std::memcpy(buffer, value.data(), value.size());
        buffer[value.size()] = '\0';
    });
}

std::string ReadProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, std::size_t size,
                              const std::string& path) {
    std::string value;
    if (size == 0) return value;
    LookUp(section, key, defaultValue, size, path, [&value](std::string_view v) { value = v; });
    return value;
}

std::vector<std::string> ReadProfileKeyNames(const std::string& section, const std::string& path) {
    std::vector<std::string> names;
    ForEachProfileKey(section, path, [&names](std::string_view name, std::string_view) {
        names.emplace_back(name);
    });
    return names;
}

void ForEachProfileKey(const std::string& section, const std::string& path,
                       const std::function<void(std::string_view, std::string_view)>& visit) {
    if (const auto file = detail::LoadProfile(path)) file->ForEachKey(section, visit);
}

}  // namespace platform
