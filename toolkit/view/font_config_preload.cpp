#include "toolkit/view/font_config_preload.h"

#include <fontconfig/fontconfig.h>

namespace view {

namespace {

bool HasEntries(FcStrList* list) {
    if (list == nullptr) return false;
    const bool any = FcStrListNext(list) != nullptr;
    FcStrListDone(list);
    return any;
}

}  // namespace

FontConfigPreload::FontConfigPreload() {
    try {
        thread_ = std::thread([this] { Load(); });
    } catch (...) {
        // Without a thread fontconfig reads its configuration on first use.
    }
}

FontConfigPreload::~FontConfigPreload() {
    // Not installed this late: whoever needed fonts has had fontconfig's own configuration.
    if (thread_.joinable()) thread_.join();
    if (loaded_ != nullptr) FcConfigDestroy(loaded_);
}

void FontConfigPreload::Load() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return;
    // The file fontconfig itself would read (FONTCONFIG_FILE or the system's fonts.conf), with
    // everything it includes. Without font folders or cache folders fontconfig would add fallbacks
    // of its own; that case is left to it.
    const bool usable = FcConfigParseAndLoad(config, nullptr, FcTrue) == FcTrue &&
                        HasEntries(FcConfigGetFontDirs(config)) &&
                        HasEntries(FcConfigGetCacheDirs(config)) &&
                        FcConfigBuildFonts(config) == FcTrue;
    if (!usable) {
        FcConfigDestroy(config);
        return;
    }
    loaded_ = config;
}

bool FontConfigPreload::Finish() {
    if (finished_) return installed_;
    finished_ = true;
    if (thread_.joinable()) thread_.join();
    if (loaded_ == nullptr) return false;
    // Fontconfig holds its own reference to its current configuration.
    installed_ = FcConfigSetCurrent(loaded_) == FcTrue;
    FcConfigDestroy(loaded_);
    loaded_ = nullptr;
    return installed_;
}

}  // namespace view
