#include <sys/stat.h>

#include <string_view>

#include "platform/ascii.h"
#include "platform/profile.h"
#include "platform/profile_lines.h"
#include "platform/whole_file_write.h"

namespace platform {

namespace {

using detail::ProfileLine;

// A name or value that would break the line structure (a line end, or a name that reads back as
// something else) is refused rather than written.
bool Writable(std::string_view section, std::string_view key, std::string_view value) {
    auto hasLineEnd = [](std::string_view s) { return s.find_first_of("\r\n") != s.npos; };
    if (section.empty() || key.empty()) return false;
    if (hasLineEnd(section) || hasLineEnd(key) || hasLineEnd(value)) return false;
    if (section.find(']') != section.npos) return false;
    if (key.find('=') != key.npos || key.front() == '[' || key.front() == ';') return false;
    return true;
}

// The file's last line without its line feed (a lone carriage return is no line end: what
// followed it would stay on the same line).
bool EndsWithoutLineFeed(const std::string& text, const ProfileLine& line) {
    return line.next == 0 || text[line.next - 1] != '\n';
}

std::string NewText(const std::string& text, const std::string& section, const std::string& key,
                    const std::string& value) {
    const auto lines = detail::SplitProfile(text);
    // New lines follow the file's own line ends.
    const std::string eol =
        !lines.empty() && lines.front().next > lines.front().end + 1 ? "\r\n" : "\n";
    const std::string entry = key + "=" + value;

    const long found = detail::FindProfileKey(lines, section, key);
    if (found >= 0) {
        const ProfileLine& line = lines[static_cast<std::size_t>(found)];
        // Keep the key as the file spells and indents it.
        const auto nameEnd =
            static_cast<std::size_t>(line.name.data() - text.data()) + line.name.size();
        return text.substr(0, nameEnd) + "=" + value + text.substr(line.end);
    }

    // Missing key: after the last key of the first matching section, else the section at the end.
    long sectionAt = -1;
    long insertAfter = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ProfileLine& line = lines[i];
        if (line.kind == ProfileLine::Kind::Section) {
            if (sectionAt >= 0) break;
            if (EqualNoCase(line.name, section)) {
                sectionAt = static_cast<long>(i);
                insertAfter = sectionAt;
            }
        } else if (sectionAt >= 0 && line.kind == ProfileLine::Kind::Key) {
            insertAfter = static_cast<long>(i);
        }
    }
    if (insertAfter >= 0) {
        const ProfileLine& line = lines[static_cast<std::size_t>(insertAfter)];
        const bool lastWithoutEnd = EndsWithoutLineFeed(text, line);
        std::string out = text.substr(0, line.next);
        if (lastWithoutEnd) out += eol;
        out += entry;
        out += lastWithoutEnd ? "" : eol;
        out += text.substr(line.next);
        return out;
    }
    std::string out = text;
    if (!lines.empty() && EndsWithoutLineFeed(text, lines.back())) out += eol;
    out += "[" + section + "]" + eol + entry + eol;
    return out;
}

}  // namespace

bool WritePrivateProfileString(const std::string& sectionName, const std::string& keyName,
                               const std::string& value, const std::string& path) {
    const std::string section(TrimBlanks(sectionName, kProfileBlanks));
    const std::string key(TrimBlanks(keyName, kProfileBlanks));
    if (!Writable(section, key, value)) return false;
    std::string text;
    if (!detail::ReadProfileFile(path, &text)) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0) return false;  // there but unreadable: leave it
        text.clear();
    }
    // Crash-safe where the folder allows, and otherwise a plain write: another user's read-only
    // file is refused, not replaced and taken over.
    return WriteWholeFile(path, NewText(text, section, key, value)) == WholeFileWrite::Written;
}

}  // namespace platform
