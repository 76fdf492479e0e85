// Internal: the sections and keys of a profile file, parsed once and kept without the rest of its
// text. Blank lines, comments and lines that are neither cost nothing; each section or key costs
// its name and value and a few bytes more, so the whole is never larger than a small multiple of
// the file, whatever its shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

class ProfileIndex {
  public:
    // The largest text that can be indexed.
    static constexpr std::size_t kMaxText = 0xFFFFFFFEu;

    // Parses text (at most kMaxText bytes). Throws std::bad_alloc when memory runs out.
    explicit ProfileIndex(std::string_view text);

    // The value of the first key of that name in a section of that name (both trimmed and
    // compared without regard to ASCII case), or nothing.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // Calls visit(name, value) for every key of every section of that name, in file order.
    template <typename Visit>
    void ForEachKey(std::string_view section, Visit&& visit) const;

  private:
    // A section's name, or a key's name followed by its value, in bytes_.
    struct Entry {
        std::uint32_t at;
        std::uint32_t nameSize;
        std::uint32_t valueSize;  // kSection for a section
    };
    static constexpr std::uint32_t kSection = 0xFFFFFFFFu;

    std::string_view Name(const Entry& e) const { return {bytes_.data() + e.at, e.nameSize}; }
    std::string_view Value(const Entry& e) const {
        return {bytes_.data() + e.at + e.nameSize, e.valueSize};
    }
    // The name as the file's names are kept: without blanks at either end.
    static std::string_view Trimmed(std::string_view name);
    static bool SameName(std::string_view a, std::string_view b);

    std::string bytes_;
    std::vector<Entry> entries_;
};

template <typename Visit>
void ProfileIndex::ForEachKey(std::string_view section, Visit&& visit) const {
    section = Trimmed(section);
    bool inSection = false;
    for (const Entry& e : entries_) {
        if (e.valueSize == kSection) {
            inSection = SameName(Name(e), section);
        } else if (inSection) {
            visit(Name(e), Value(e));
        }
    }
}

}  // namespace platform::detail
