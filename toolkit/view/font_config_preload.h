// Reads the system's font configuration, and then Qt's list of fonts, on a thread of its own while
// the program starts, so the first text the window draws does not wait for them.
//
// Fontconfig's own first use parses the system's configuration and then, only for listing tools,
// every template file beside it as well, and it does so on the thread that first asks for a font:
// the UI thread, in the middle of building the window. Here the thread loads the same
// configuration without the templates, which change nothing about which fonts are found, and makes
// it the one fontconfig uses. Once the application object exists it also has Qt list the fonts,
// the other half of the first text's wait. Where the configuration cannot be read whole, nothing
// is installed and fontconfig falls back to its own defaults on first use, as it always did.
//
// Until Finish returns, the UI thread must not measure or draw text.
//
//   view::FontConfigPreload fonts;     // first thing in main
//   QApplication app(argc, argv);
//   fonts.QtStarted();
//   ...
//   fonts.Finish();                    // before the first text is measured
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

struct _FcConfig;

namespace view {

class FontConfigPreload {
  public:
    FontConfigPreload();
    // Waits for the thread; installs nothing that is not installed yet.
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // The Qt application object exists: the thread may list the fonts for Qt as well.
    void QtStarted();
    // Waits for the thread, which installs what it read. Later calls do nothing. Returns whether
    // the read configuration is now fontconfig's current one.
    bool Finish();

  private:
    enum class Next { Wait, Install, InstallAndListForQt, Abandon };
    void Run();
    void Proceed(Next next);

    std::mutex mutex_;
    std::condition_variable changed_;
    Next next_ = Next::Wait;
    bool installed_ = false;  // written by the thread; read after joining it
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace view
