// What the program needs of Qt on its UI thread, in one object: the loop driver that serves the
// platform queue inside Qt's event loop, and the real message boxes and file dialogs. It installs
// them for as long as it lives.
//
//   QApplication app(argc, argv);
//   view::QtUi ui;                                     // UI thread, after the application
//   auto* frame = new Frame;                           // a toolkit::CWindowWnd
//   auto window = ui.MakeWindow(*frame, frame->paintManager);   // before Create
//   frame->Create(nullptr, "K7m24", style, 0, x, y, cx, cy);
//   frame->CenterWindow();
//   frame->ShowWindow();
//   int code = toolkit::CPaintManagerUI::MessageLoop();
//   delete frame;                                      // tells the view Destroyed()
//   window.reset();
#pragma once

#include <memory>

#include "toolkit/view/modal_runner.h"
#include "toolkit/view/owner_windows.h"
#include "toolkit/view/qt_file_dialogs.h"
#include "toolkit/view/qt_loop_driver.h"
#include "toolkit/view/qt_message_boxes.h"
#include "toolkit/view/window_view.h"

namespace view {

class QtUi {
  public:
    QtUi();
    // Closes the dialogs still open (their askers return), then puts the fallbacks back.
    ~QtUi();
    QtUi(const QtUi&) = delete;
    QtUi& operator=(const QtUi&) = delete;

    // The real window of a toolkit window and its manager; dialogs owned by it sit on it.
    std::unique_ptr<WindowView> MakeWindow(toolkit::CWindowWnd& window,
                                           toolkit::CPaintManagerUI& manager);

    QtLoopDriver& Loop() { return loop_; }
    ModalRunner& Dialogs() { return runner_; }
    OwnerWindows& Owners() { return owners_; }

  private:
    QtLoopDriver loop_;
    ModalRunner runner_{loop_};
    OwnerWindows owners_;
    QtMessageBoxService boxes_{runner_, owners_};
    QtFileDialogService files_{runner_, owners_};
};

}  // namespace view
