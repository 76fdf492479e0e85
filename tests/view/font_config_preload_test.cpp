// The font configuration read on a thread at start-up: once installed, fontconfig finds and
// matches fonts exactly as with the configuration it would have read itself; a configuration that
// cannot be read is left to fontconfig's own fallback. Each test runs in a process of its own, so
// each starts with fontconfig not yet initialised.
#include "toolkit/view/font_config_preload.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTemporaryDir>
#include <fstream>
#include <set>
#include <string>

namespace {

std::set<std::string> FontFiles(FcConfig* config) {
    std::set<std::string> files;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(config, all, fields);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            files.insert(reinterpret_cast<const char*>(file));
        }
    }
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(all);
    return files;
}

// The file fontconfig picks for a request, with the configuration's substitution rules applied.
std::string Match(FcConfig* config, const char* request) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* name = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) {
        file = reinterpret_cast<const char*>(name);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

TEST(FontConfigPreloadTest, InstalledConfigurationFindsAndMatchesAsFontconfigsOwn) {
    view::FontConfigPreload preload;
    ASSERT_TRUE(preload.Finish());
    FcConfig* installed = FcConfigGetCurrent();
    // What fontconfig reads when left to itself, loaded beside ours.
    FcConfig* own = FcInitLoadConfigAndFonts();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(installed, own);

    const std::set<std::string> files = FontFiles(installed);
    EXPECT_FALSE(files.empty());
    EXPECT_EQ(files, FontFiles(own));
    // Generic names and languages resolve only through the system's rules.
    for (const char* request : {"sans-serif", "serif", "monospace", "sans-serif:lang=zh-cn",
                                "sans-serif:bold", "Microsoft YaHei", "SimSun:pixelsize=12"}) {
        SCOPED_TRACE(request);
        const std::string file = Match(installed, request);
        EXPECT_FALSE(file.empty());
        EXPECT_EQ(file, Match(own, request));
    }
    FcConfigDestroy(own);
}

TEST(FontConfigPreloadTest, FinishInstallsOnceAndLaterCallsChangeNothing) {
    view::FontConfigPreload preload;
    ASSERT_TRUE(preload.Finish());
    FcConfig* first = FcConfigGetCurrent();
    EXPECT_TRUE(preload.Finish());
    EXPECT_EQ(FcConfigGetCurrent(), first);
}

TEST(FontConfigPreloadTest, NeverFinishedInstallsNothingAndFontconfigStillWorks) {
    { view::FontConfigPreload preload; }
    FcConfig* current = FcConfigGetCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(FontFiles(current).empty());
}

// Configurations that fontconfig completes with fallbacks of its own are not installed.
TEST(FontConfigPreloadTest, UnreadableOrIncompleteConfigurationIsLeftToFontconfig) {
    struct Case {
        const char* name;
        const char* text;  // null: the file does not exist
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"not a configuration", "this is not XML"},
        {"no font folder",
         "<?xml version=\"1.0\"?><fontconfig><cachedir>/tmp</cachedir>"
         "</fontconfig>"},
        {"no cache folder",
         "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir>"
         "</fontconfig>"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder.path() + "/fonts.conf").toStdString();
        std::remove(path.c_str());
        if (c.text != nullptr) std::ofstream(path) << c.text;
        ASSERT_EQ(setenv("FONTCONFIG_FILE", path.c_str(), 1), 0);
        view::FontConfigPreload preload;
        EXPECT_FALSE(preload.Finish());
    }
    unsetenv("FONTCONFIG_FILE");
}

}  // namespace
