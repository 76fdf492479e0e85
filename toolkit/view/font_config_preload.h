// Reads the system's font configuration on a thread of its own while the program starts, so the
// first text the window draws does not wait for it.
//
// Fontconfig's own first use parses the system's configuration and then, only for listing tools,
// every template file beside it as well, and it does so on the thread that first asks for a font:
// the UI thread, in the middle of building the window. Here the thread loads the same
// configuration without the templates, which change nothing about which fonts are found; Finish
// makes it the one fontconfig uses. Where the configuration cannot be read whole, nothing is
// installed and fontconfig falls back to its own defaults on first use, as it always did.
//
//   view::FontConfigPreload fonts;     // first thing in main
//   QApplication app(argc, argv);
//   ...
//   fonts.Finish();                    // on the UI thread, before the first font is resolved
#pragma once

#include <thread>

struct _FcConfig;

namespace view {

class FontConfigPreload {
  public:
    FontConfigPreload();
    // Waits for the thread; installs nothing.
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Waits for the thread and installs what it read. Later calls do nothing. Returns whether the
    // read configuration is now fontconfig's current one.
    bool Finish();

  private:
    void Load();

    std::thread thread_;
    _FcConfig* loaded_ = nullptr;  // written by the thread; read after joining it
    bool finished_ = false;
    bool installed_ = false;
};

}  // namespace view
