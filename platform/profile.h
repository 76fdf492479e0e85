// INI profile files: "[Section]" lines and "key=value" lines, UTF-8.
// Section and key names are compared without case; blanks around names and values are trimmed;
// a value wrapped in double or single quotes loses them; a missing file, section or key gives the
// default. Lines that are neither are ignored; the last line may lack its line end.
// A file is parsed once and read again only when it has changed, so repeated lookups in one file
// cost little; lookups may come from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Copies the value (or the default) into buffer, cut to size - 1 bytes and zero-terminated;
// returns the number of bytes copied, without the terminator. size 0 copies nothing.
std::size_t GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, char* buffer, std::size_t size,
                                    const std::string& path);
// Convenience: the value as a string, cut to size - 1 bytes.
std::string ReadProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, std::size_t size,
                              const std::string& path);
// The names of the keys in every section named section, in file order; none for a missing file.
std::vector<std::string> ReadProfileKeyNames(const std::string& section, const std::string& path);
// Calls visit(name, value) for every key in every section named section, in file order, with the
// value a lookup of that key would give were it the first of its name (not cut); nothing for a
// missing file. One pass over the file however many keys it holds.
void ForEachProfileKey(const std::string& section, const std::string& path,
                       const std::function<void(std::string_view, std::string_view)>& visit);
// Writes key=value in section, creating the file and the section when missing and keeping the
// rest of the file as it was. False when the file cannot be written.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path);

}  // namespace platform
