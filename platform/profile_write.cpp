#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/profile.h"
#include "platform/profile_lines.h"

namespace platform {

namespace {

using detail::ProfileLine;

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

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
            if (detail::SameProfileName(line.name, section)) {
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

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes through a temporary file in the same folder and renames it over the file, so a crash
// leaves the old file or the new one, never half of it. Where no temporary file can be made
// (a folder without write permission), the file is rewritten in place.
bool ReplaceFile(const std::string& path, const std::string& data) {
    std::string target = path;
    char resolved[PATH_MAX];
    struct stat info {};
    const bool exists = lstat(path.c_str(), &info) == 0;
    if (exists && S_ISLNK(info.st_mode) && realpath(path.c_str(), resolved) != nullptr) {
        target = resolved;  // keep the link, replace what it points to
    }
    const bool haveMode = stat(target.c_str(), &info) == 0;

    std::string temp = target + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd >= 0) {
        fchmod(fd, haveMode ? (info.st_mode & 07777) : 0644);
        const bool ok = WriteAll(fd, data) && fsync(fd) == 0;
        if (close(fd) == 0 && ok && rename(temp.c_str(), target.c_str()) == 0) return true;
        unlink(temp.c_str());
        return false;
    }
    const int direct = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (direct < 0) return false;
    const bool ok = WriteAll(direct, data);
    return close(direct) == 0 && ok;
}

}  // namespace

bool WritePrivateProfileString(const std::string& sectionName, const std::string& keyName,
                               const std::string& value, const std::string& path) {
    const std::string section(Trim(sectionName));
    const std::string key(Trim(keyName));
    if (!Writable(section, key, value)) return false;
    std::string text;
    if (!detail::ReadProfileFile(path, &text)) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0) return false;  // there but unreadable: leave it
        text.clear();
    }
    return ReplaceFile(path, NewText(text, section, key, value));
}

}  // namespace platform
