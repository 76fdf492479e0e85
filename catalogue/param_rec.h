// One terminal parameter and the map of all of them, keyed by the name that is also the name of
// the control showing the parameter in the skin.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace catalogue {

// Kinds of control a parameter is shown in; the fill and the write-back pick their conversion by
// it and pass over any other kind.
inline constexpr std::string_view kEdit = "Edit";
inline constexpr std::string_view kCombobox = "Combobox";
inline constexpr std::string_view kLine = "Line";
inline constexpr std::string_view kNoControl = "";

// `tabGroup` of a parameter that lies on no tab; such an entry is inactive, so it is never used
// as an index.
inline constexpr std::int32_t kNoTabGroup = 100;

struct ParamRec {
    std::string atCommand;      // sets the parameter: atCommand + "=" + value + "\r\n"
    std::string value;          // the terminal's current value, as listed or as last confirmed
    std::string listingPrefix;  // the exact bytes before the value in the terminal's listing
    bool active = false;        // only active parameters on shown tabs are written back
    std::string controlType;    // kEdit, kCombobox, kLine or kNoControl
    std::int32_t tabGroup = kNoTabGroup;  // index into the window's tab groups
};

// Names compare byte by byte as unsigned 8-bit values, a name before every longer name it
// begins. Every walk over the map (parse, fill, write-back) relies on this order, so it is
// spelled out rather than left to the signedness of char.
struct NameByteOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

using ParamMap = std::map<std::string, ParamRec, NameByteOrder>;

// Registers a parameter: a new name gets an active entry with an empty value; a name already
// present is left exactly as it is, so its first registration stands.
void AddParam(ParamMap& params, std::int32_t tabGroup, std::string_view controlType,
              std::string_view name, std::string_view listingPrefix, std::string_view atCommand);

}  // namespace catalogue
