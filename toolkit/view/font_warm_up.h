// Reads the system's font configuration on a thread of its own while the program starts. The
// window's first text would otherwise wait on the UI thread for fontconfig to read all of its
// configuration files, the longest single step before the first frame.
//
//   view::FontWarmUp fonts;          // first thing in main, before the application object
//   QApplication app(argc, argv);
//   view::QtUi ui(&fonts);           // its windows wait for the reading before their first text
#pragma once

#include <thread>

namespace view {

class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp();  // waits for the reading to end
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Returns once the configuration is read. Qt must not ask fontconfig for anything before:
    // it would read the whole configuration a second time instead of waiting for this one.
    void Wait();

  private:
    std::thread reader_;
};

}  // namespace view
