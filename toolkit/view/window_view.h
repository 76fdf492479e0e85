// The real window of a toolkit window: one top-level Qt widget that draws the manager's control
// tree and carries out what the window asks of its host.
//
// Mouse presses are first offered to the window as WM_NCHITTEST; where it answers HTCAPTION the
// press does not reach the control: dragging from there moves the window (WM_NCLBUTTONDOWN) and a
// double click maximises or restores it (WM_NCLBUTTONDBLCLK). Closing from the window manager
// (Alt+F4, the close button of a task bar) arrives as WM_SYSCOMMAND SC_CLOSE.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QWidget>
#include <optional>

#include "toolkit/paint_manager.h"
#include "toolkit/view/owner_windows.h"
#include "toolkit/view/tree_mirror.h"
#include "toolkit/window_wnd.h"

namespace view {

class WindowView final : public QWidget, public toolkit::IWindowHost {
    Q_OBJECT

  public:
    // Becomes the window's host and the manager's observer. Made before window.Create, it
    // mirrors the tree that WM_CREATE attaches as it comes. With owners, dialogs whose owner is
    // this window sit on it. Destroy the view before the window object and the manager, or after
    // the window has told it Destroyed() (the window's destructor does).
    WindowView(toolkit::CWindowWnd& window, toolkit::CPaintManagerUI& manager,
               OwnerWindows* owners = nullptr);
    ~WindowView() override;

    QWidget* WidgetOf(const toolkit::CControlUI* control) const {
        return mirror_.WidgetOf(control);
    }
    toolkit::CControlUI* ControlOf(const QWidget* widget) const {
        return mirror_.ControlOf(widget);
    }
    TreeMirror& Mirror() { return mirror_; }

    // IWindowHost
    void SetGeometry(const platform::RECT& rc) override;
    void SetStyle(platform::DWORD style, platform::DWORD exStyle) override;
    void SetTitle(const std::string& title) override;
    void SetIconFile(const std::string& path) override;
    void Show(bool show, bool activate) override;
    void Center() override;
    void Minimize() override;
    void Maximize() override;
    void Restore() override;
    bool IsZoomed() const override;
    bool IsIconic() const override;
    platform::POINT ScreenToClient(platform::POINT pt) const override;
    platform::RECT GetClientRect() const override;
    void StartSystemMove() override;
    void Destroyed() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RootAttached(toolkit::CControlUI* root);
    platform::LRESULT HitTest(const QPoint& global);
    bool CaptionMouse(QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                      Qt::MouseButtons buttons);

    toolkit::CWindowWnd& window_;
    toolkit::CPaintManagerUI& manager_;
    OwnerWindows* owners_;
    TreeMirror mirror_;
    bool windowGone_ = false;
    std::optional<QPoint> captionPress_;  // screen point of a press in the caption area
    std::optional<QPoint> manualMove_;    // press point inside the window, where moves are ours
};

}  // namespace view
