#include "toolkit/view/qt_ui.h"

#include <QApplication>

#include "toolkit/view/flat_style.h"

namespace view {

QtUi::QtUi() {
    // The window's SC_CLOSE ends the program; a hidden last window must not end Qt's loops.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before any widget exists, so none is polished twice. The application owns the style.
    QApplication::setStyle(new FlatStyle);
    platform::SetLoopDriver(&loop_);
    platform::SetMessageBoxService(&boxes_);
    platform::SetFileDialogService(&files_);
}

QtUi::~QtUi() {
    runner_.CloseAll();
    platform::SetFileDialogService(nullptr);
    platform::SetMessageBoxService(nullptr);
    platform::SetLoopDriver(nullptr);
}

std::unique_ptr<WindowView> QtUi::MakeWindow(toolkit::CWindowWnd& window,
                                             toolkit::CPaintManagerUI& manager) {
    return std::make_unique<WindowView>(window, manager, &owners_);
}

}  // namespace view
