// Internal: the line structure of a profile file, shared by the reader and the writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

struct ProfileLine {
    enum class Kind { Section, Key, Other };
    Kind kind = Kind::Other;
    std::size_t begin = 0;   // offset of the line in the text
    std::size_t end = 0;     // offset past its content, before "\r\n" or "\n"
    std::size_t next = 0;    // offset of the next line
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed and unquoted
};

// Splits text (a UTF-8 BOM at its start is skipped) into lines; the last may lack a line end.
std::vector<ProfileLine> SplitProfile(std::string_view text);
// The index of the first line with key (names compare without regard to ASCII case) in a section
// named section, or -1.
long FindProfileKey(const std::vector<ProfileLine>& lines, std::string_view section,
                    std::string_view key);
// The whole file, or false when it cannot be read.
bool ReadProfileFile(const std::string& path, std::string* text);

}  // namespace platform::detail
