#include "platform/profile_index.h"

#include "platform/ascii.h"
#include "platform/profile_lines.h"

namespace platform::detail {

namespace {

// The sections and the keys of text, in order. Keys before the first section belong to none, so
// no lookup can reach them.
template <typename Visit>
void ForEachEntry(std::string_view text, Visit&& visit) {
    bool sectionSeen = false;
    for (std::size_t pos = ProfileTextStart(text); pos < text.size();) {
        // Empty lines, the bulk of an odd file, are passed without a closer look.
        if (text[pos] == '\n') {
            ++pos;
            continue;
        }
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
            pos += 2;
            continue;
        }
        const ProfileLine line = ProfileLineAt(text, pos);
        pos = line.next;
        if (line.kind == ProfileLine::Kind::Section) sectionSeen = true;
        if (line.kind != ProfileLine::Kind::Other && sectionSeen) visit(line);
    }
}

}  // namespace

ProfileIndex::ProfileIndex(std::string_view text) {
    // Counted first, so that each part is allocated once at its size: growing by doubling would
    // at times hold both the old and the new block.
    std::size_t count = 0;
    std::size_t bytes = 0;
    ForEachEntry(text, [&](const ProfileLine& line) {
        ++count;
        bytes += line.name.size() + line.value.size();
    });
    entries_.reserve(count);
    bytes_.reserve(bytes);
    ForEachEntry(text, [&](const ProfileLine& line) {
        const bool section = line.kind == ProfileLine::Kind::Section;
        entries_.push_back({static_cast<std::uint32_t>(bytes_.size()),
                            static_cast<std::uint32_t>(line.name.size()),
                            section ? kSection : static_cast<std::uint32_t>(line.value.size())});
        bytes_.append(line.name);
        if (!section) bytes_.append(line.value);
    });
}

std::string_view ProfileIndex::Trimmed(std::string_view name) {
    return TrimBlanks(name, kProfileBlanks);
}

bool ProfileIndex::SameName(std::string_view a, std::string_view b) {
    return EqualNoCase(a, b);
}

std::optional<std::string_view> ProfileIndex::Find(std::string_view section,
                                                   std::string_view key) const {
    section = Trimmed(section);
    key = Trimmed(key);
    bool inSection = false;
    for (const Entry& e : entries_) {
        if (e.valueSize == kSection) {
            inSection = SameName(Name(e), section);
        } else if (inSection && SameName(Name(e), key)) {
            return Value(e);
        }
    }
    return std::nullopt;
}

}  // namespace platform::detail
