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

// Calls visit(const ProfileLine&) for each line of text in order (a UTF-8 BOM at its start is
// skipped; the last line may lack a line end). Nothing is kept, so a file of many lines costs no
// memory beyond its text.
template <typename Visit>
void ForEachProfileLine(std::string_view text, Visit&& visit);

// The lines of text that a change of the file works with, in order: every section and key line,
// and the first and the last line whatever they are (how the file ends its lines, and whether it
// ends in a line end). The blank, comment and other lines between are left out, so that a file of
// millions of them costs no memory for them.
std::vector<ProfileLine> SplitProfile(std::string_view text);
// The index of the first line with key (names compare without regard to ASCII case) in a section
// named section, or -1.
long FindProfileKey(const std::vector<ProfileLine>& lines, std::string_view section,
                    std::string_view key);
// The whole file, or false when it cannot be read.
bool ReadProfileFile(const std::string& path, std::string* text);

// What the line's content (without its line end) is: sets kind, name and value of line.
void ClassifyProfileLine(std::string_view content, ProfileLine* line);
// Where the text's lines start: past a UTF-8 BOM.
std::size_t ProfileTextStart(std::string_view text);
// The line that starts at pos (before the end of text), classified.
ProfileLine ProfileLineAt(std::string_view text, std::size_t pos);

template <typename Visit>
void ForEachProfileLine(std::string_view text, Visit&& visit) {
    for (std::size_t pos = ProfileTextStart(text); pos < text.size();) {
        const ProfileLine line = ProfileLineAt(text, pos);
        visit(line);
        pos = line.next;
    }
}

}  // namespace platform::detail
