#include "toolkit/view/font_config_preload.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>

namespace view {

namespace {

bool HasEntries(FcStrList* list) {
    if (list == nullptr) return false;
    const bool any = FcStrListNext(list) != nullptr;
    FcStrListDone(list);
    return any;
}

// The file fontconfig itself would read (FONTCONFIG_FILE or the system's fonts.conf), with
// everything it includes; null where fontconfig would have to add fallbacks of its own (no font
// folders or no cache folders) or could not read it.
FcConfig* LoadSystemConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    const bool usable = FcConfigParseAndLoad(config, nullptr, FcTrue) == FcTrue &&
                        HasEntries(FcConfigGetFontDirs(config)) &&
                        HasEntries(FcConfigGetCacheDirs(config)) &&
                        FcConfigBuildFonts(config) == FcTrue;
    if (usable) return config;
    FcConfigDestroy(config);
    return nullptr;
}

}  // namespace

FontConfigPreload::FontConfigPreload() {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (...) {
        // Without a thread fontconfig reads its configuration on first use.
    }
}

FontConfigPreload::~FontConfigPreload() {
    Proceed(Next::Abandon);
    if (thread_.joinable()) thread_.join();
}

void FontConfigPreload::Run() {
    FcConfig* config = LoadSystemConfiguration();
    Next next = Next::Wait;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return next_ != Next::Wait; });
        next = next_;
    }
    if (config != nullptr) {
        // Fontconfig holds its own reference to its current configuration.
        if (next != Next::Abandon) installed_ = FcConfigSetCurrent(config) == FcTrue;
        FcConfigDestroy(config);
    }
    if (next == Next::InstallAndListForQt) QFontDatabase::families();
}

void FontConfigPreload::Proceed(Next next) {
    {
        std::lock_guard lock(mutex_);
        if (next_ != Next::Wait) return;
        next_ = next;
    }
    changed_.notify_one();
}

void FontConfigPreload::QtStarted() {
    Proceed(Next::InstallAndListForQt);
}

bool FontConfigPreload::Finish() {
    if (finished_) return installed_;
    finished_ = true;
    Proceed(Next::Install);
    if (thread_.joinable()) thread_.join();
    return installed_;
}

}  // namespace view
