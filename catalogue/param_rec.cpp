/*
 * Orders parameter names by their bytes and registers parameters in the map that uses this order.
 */
#include "catalogue/param_rec.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace catalogue {

bool NameByteOrder::operator()(std::string_view a, std::string_view b) const noexcept {
    const std::size_t common = std::min(a.size(), b.size());
    // memcmp compares as unsigned char whatever the signedness of char.
    const int byBytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    // With equal common bytes the shorter name comes first: "LORA" before "LORA ver". Equal names
    // give false both ways, as std::map requires.
    return byBytes != 0 ? byBytes < 0 : a.size() < b.size();
}

void AddParam(ParamMap& params, std::int32_t tabGroup, std::string_view controlType,
              std::string_view name, std::string_view listingPrefix, std::string_view atCommand) {
    // Checked before the record is built, so a duplicate costs only the lookup.
    if (params.find(name) != params.end()) {
        return;
    }
    ParamRec rec;
    rec.atCommand = atCommand;
    rec.listingPrefix = listingPrefix;
    rec.active = true;
    rec.controlType = controlType;
    rec.tabGroup = tabGroup;
    params.emplace(std::string(name), std::move(rec));
}

}  // namespace catalogue
