#include "platform/profile_lines.h"

#include "platform/ascii.h"
#include "platform/regular_file.h"

namespace platform::detail {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
    return TrimBlanks(s, kProfileBlanks);
}

std::string_view Unquote(std::string_view s) {
    // A lone quote stays, since it cannot be both ends. One pair comes off, so ""a"" gives "a".
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

}  // namespace

std::size_t ProfileTextStart(std::string_view text) {
    return text.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
}

void ClassifyProfileLine(std::string_view content, ProfileLine* line) {
    const std::string_view trimmed = Trim(content);
    if (trimmed.empty() || trimmed.front() == ';') return;
    if (trimmed.front() == '[') {
        const std::size_t close = trimmed.find(']');
        if (close == std::string_view::npos) return;  // not a section: ignored
        line->kind = ProfileLine::Kind::Section;
        line->name = Trim(trimmed.substr(1, close - 1));
        return;
    }
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view name = Trim(trimmed.substr(0, equals));
    if (name.empty()) return;
    line->kind = ProfileLine::Kind::Key;
    line->name = name;
    line->value = Unquote(Trim(trimmed.substr(equals + 1)));
}

ProfileLine ProfileLineAt(std::string_view text, std::size_t pos) {
    ProfileLine line;
    line.begin = pos;
    const std::size_t newline = text.find('\n', pos);
    line.next = newline == std::string_view::npos ? text.size() : newline + 1;
    line.end = newline == std::string_view::npos ? text.size() : newline;
    if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
    ClassifyProfileLine(text.substr(line.begin, line.end - line.begin), &line);
    return line;
}

std::vector<ProfileLine> SplitProfile(std::string_view text) {
    std::vector<ProfileLine> lines;
    ProfileLine last;
    bool any = false;
    ForEachProfileLine(text, [&](const ProfileLine& line) {
        if (!any || line.kind != ProfileLine::Kind::Other) lines.push_back(line);
        last = line;
        any = true;
    });
    if (any && lines.back().begin != last.begin) lines.push_back(last);
    return lines;
}

long FindProfileKey(const std::vector<ProfileLine>& lines, std::string_view section,
                    std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ProfileLine& line = lines[i];
        if (line.kind == ProfileLine::Kind::Section) {
            inSection = EqualNoCase(line.name, section);
        } else if (inSection && line.kind == ProfileLine::Kind::Key &&
                   EqualNoCase(line.name, key)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

bool ReadProfileFile(const std::string& path, std::string* text) {
    return ReadRegularFile(path, std::string::npos, text);
}

}  // namespace platform::detail
