// The real window of a toolkit window: one top-level Qt widget that draws the manager's control
// tree and carries out what the window asks of its host.
//
// Mouse presses are first offered to the window as WM_NCHITTEST; where it answers HTCAPTION the
// press does not reach the control: dragging from there moves the window (WM_NCLBUTTONDOWN) and a
// double click maximises or restores it (WM_NCLBUTTONDBLCLK). Closing from the window manager
// (Alt+F4, the close button of a task bar) arrives as WM_SYSCOMMAND SC_CLOSE; minimising,
// maximising and restoring by the window manager arrive as SC_MINIMIZE, SC_MAXIMIZE and
// SC_RESTORE, while the window still reads its former state, so it sees the change.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QWidget>
#include <functional>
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
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RootAttached(toolkit::CControlUI* root);
    platform::LRESULT HitTest(const QPoint& global);
    void CarryOut(const std::function<void()>& change);
    void ReportStateChange();
    bool CaptionMouse(QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                      Qt::MouseButtons buttons);

    toolkit::CWindowWnd& window_;
    toolkit::CPaintManagerUI& manager_;
    OwnerWindows* owners_;
    TreeMirror mirror_;
    bool windowGone_ = false;
    bool carryingOut_ = false;  // a state change the window asked for is under way
    // Minimised and maximised as the window last knew them.
    Qt::WindowStates knownState_ = Qt::WindowNoState;
    bool stateCheckQueued_ = false;
    // While the window hears of a state change that the window manager made already: the state
    // before it, which the window reads until it carries the command out.
    std::optional<Qt::WindowStates> formerState_;
    std::optional<QPoint> captionPress_;  // screen point of a press in the caption area
    std::optional<QPoint> manualMove_;    // press point inside the window, where moves are ours
};

}  // namespace view
