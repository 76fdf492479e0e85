#include "toolkit/view/window_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "toolkit/view/image_file.h"

namespace view {

using platform::LPARAM;

namespace {

// Masks out the other window state bits, such as the active one, so gaining or losing activation
// does not count as a change of shape.
constexpr Qt::WindowStates kShape = Qt::WindowMinimized | Qt::WindowMaximized;

LPARAM PointParam(const QPoint& global) {
    return platform::MakePointParam(global.x(), global.y());
}

// Where a window of the widget may lie: the free area of its screen (the primary one while it
// has none yet); empty without any screen.
QRect ScreenArea(const QWidget& widget) {
    QScreen* where =
        widget.screen() != nullptr ? widget.screen() : QGuiApplication::primaryScreen();
    return where != nullptr ? where->availableGeometry() : QRect();
}

// The rectangle made to fit the area: no larger than it, and moved inside it.
QRect KeptWithin(QRect rc, const QRect& area) {
    if (area.isEmpty()) return rc;
    rc.setSize(rc.size().boundedTo(area.size()));
    rc.moveLeft(std::clamp(rc.left(), area.left(), area.right() + 1 - rc.width()));
    rc.moveTop(std::clamp(rc.top(), area.top(), area.bottom() + 1 - rc.height()));
    return rc;
}

}  // namespace

// mirror_ is built before its callback is set, so a tree that is attached already is passed to
// RootAttached by hand.
WindowView::WindowView(toolkit::CWindowWnd& window, toolkit::CPaintManagerUI& manager,
                       OwnerWindows* owners)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      window_(window),
      manager_(manager),
      owners_(owners),
      mirror_(manager, *this) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    mirror_.onRootAttached = [this](toolkit::CControlUI* root) { RootAttached(root); };
    if (manager_.GetRoot() != nullptr) RootAttached(manager_.GetRoot());
    if (owners_ != nullptr) {
        // The handle is asked for on demand, and is null once the window is gone, so window_ is
        // not touched after that.
        owners_->Add(this, [this] { return windowGone_ ? nullptr : window_.GetHWND(); });
    }
    // Where the window manager does not take Alt+F4 itself, it closes the window all the same.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(altF4, &QShortcut::activated, this, [this] { close(); });
    // The filter sits on the application because presses go to the mirrored child widgets, not to
    // this one; eventFilter narrows them down to this window.
    qApp->installEventFilter(this);
    window_.SetHost(this);
}

WindowView::~WindowView() {
    qApp->removeEventFilter(this);
    if (owners_ != nullptr) owners_->Remove(this);
    if (!windowGone_ && window_.GetHost() == this) window_.SetHost(nullptr);
}

void WindowView::RootAttached(toolkit::CControlUI* root) {
    if (root == nullptr) return;
    // The mirror gave the window the skin's default font already, before it made the widgets.
    // Sizes from the skin are kept within the screen, so that the window can always be seen
    // whole, moved and closed.
    const QRect area = ScreenArea(*this);
    const toolkit::SIZE minimum = manager_.GetMinInfo();
    QSize least(std::max(0, minimum.cx), std::max(0, minimum.cy));
    if (!area.isEmpty()) least = least.boundedTo(area.size());
    setMinimumSize(least);
    // The skin gives the window its size, as the window system would on attaching the skin.
    const toolkit::SIZE size = manager_.GetInitSize();
    if (size.cx > 0 && size.cy > 0) {
        setGeometry(KeptWithin(QRect(geometry().topLeft(), QSize(size.cx, size.cy)), area));
    }
}

// ---- host --------------------------------------------------------------------------------------

void WindowView::SetGeometry(const platform::RECT& rc) {
    const QRect wanted(rc.left, rc.top, std::max(0, rc.right - rc.left),
                       std::max(0, rc.bottom - rc.top));
    setGeometry(KeptWithin(wanted, ScreenArea(*this)));
}

void WindowView::SetStyle(platform::DWORD style, platform::DWORD) {
    const bool framed = (style & platform::WS_CAPTION) != 0;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, !framed);
    if (flags == windowFlags()) return;
    // Must be read before the flags change, as the window is hidden afterwards either way.
    const bool shown = isVisible();
    setWindowFlags(flags);  // hides the window
    if (shown) show();
}

void WindowView::SetTitle(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
    setAccessibleName(windowTitle());
    setObjectName(windowTitle());
}

void WindowView::SetIconFile(const std::string& path) {
    const QPixmap image =
        ReadImageFile(QString::fromStdString(toolkit::CPaintManagerUI::ResourceFile(path)));
    if (!image.isNull()) {
        setWindowIcon(QIcon(image));
    }
}

void WindowView::Show(bool show, bool activate) {
    if (!show) {
        hide();
        return;
    }
    // The first frame shows the laid-out tree.
    mirror_.LayoutNow();
    // Qt reads this attribute while showing, so it has to be set first.
    setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    QWidget::show();
    if (activate) {
        raise();
        activateWindow();
    }
}

void WindowView::Center() {
    const QRect area = ScreenArea(*this);
    if (area.isEmpty()) return;
    // From the area's corner: its centre point rounds down, which would put a window as large as
    // the area one pixel off it.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void WindowView::Minimize() {
    CarryOut([this] { showMinimized(); });
}

void WindowView::Maximize() {
    CarryOut([this] { showMaximized(); });
}

void WindowView::Restore() {
    CarryOut([this] {
        if (isMinimized()) {
            // Back as it was before, maximised or not.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            QWidget::show();
        } else {
            showNormal();
        }
    });
}

// formerState_ is set only while ReportStateChange is sending its command. The first request made
// then uses it up: nothing is changed, and IsZoomed and IsIconic read the real state from there
// on.
void WindowView::CarryOut(const std::function<void()>& change) {
    // A change the window manager made is carried out already.
    if (std::exchange(formerState_, std::nullopt)) return;
    {
        const QScopedValueRollback acting(carryingOut_, true);
        change();
    }
    // Recorded so that a late echo of this change compares equal in ReportStateChange and is
    // dropped.
    knownState_ = windowState() & kShape;
}

// A window minimised from maximised carries both bits, and counts as iconic, not zoomed.
bool WindowView::IsZoomed() const {
    const Qt::WindowStates state = formerState_.value_or(windowState());
    return (state & Qt::WindowMaximized) && !(state & Qt::WindowMinimized);
}

bool WindowView::IsIconic() const {
    return (formerState_.value_or(windowState()) & Qt::WindowMinimized) != 0;
}

platform::POINT WindowView::ScreenToClient(platform::POINT pt) const {
    const QPoint local = mapFromGlobal(QPoint(pt.x, pt.y));
    return {local.x(), local.y()};
}

platform::RECT WindowView::GetClientRect() const {
    return {0, 0, width(), height()};
}

void WindowView::StartSystemMove() {
    QWindow* handle = windowHandle();
    if (handle != nullptr && handle->startSystemMove()) return;
    // Without the window system's help the window follows the mouse itself.
    manualMove_ = mapFromGlobal(QCursor::pos());
}

void WindowView::Destroyed() {
    // Set before hiding, so that events raised by it do not reach the window.
    windowGone_ = true;
    captionPress_.reset();
    manualMove_.reset();
    if (owners_ != nullptr) owners_->Remove(this);
    hide();
}

// ---- events ------------------------------------------------------------------------------------

void WindowView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || carryingOut_ || windowGone_) return;
    // Looked at once the window system's reports have settled: it also echoes, late, each
    // state the window asked for, and those are no news to the window.
    if (stateCheckQueued_) return;
    stateCheckQueued_ = true;
    QMetaObject::invokeMethod(this, &WindowView::ReportStateChange, Qt::QueuedConnection);
}

// Several events may lead to one check, which compares only the final state. From maximised to
// minimised gives SC_MINIMIZE; back again gives SC_RESTORE, although the maximised bit is set,
// because the state before was minimised.
void WindowView::ReportStateChange() {
    stateCheckQueued_ = false;
    const Qt::WindowStates now = windowState() & kShape;
    if (windowGone_ || now == knownState_) return;
    const Qt::WindowStates before = knownState_;
    // As the system names it: back from the task bar, or out of zoom, is a restore.
    platform::WPARAM command = platform::SC_RESTORE;
    if (now & Qt::WindowMinimized) {
        command = platform::SC_MINIMIZE;
    } else if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMinimized)) {
        command = platform::SC_MAXIMIZE;
    }
    // Updated here because CarryOut returns early for a change already made, without recording it.
    knownState_ = now;
    formerState_ = before;
    window_.SendMessage(platform::WM_SYSCOMMAND, command, 0);
    // If the window did not act on the command, a leftover value would swallow its next request.
    formerState_.reset();
}

void WindowView::closeEvent(QCloseEvent* event) {
    // The window decides: the system command reaches it as it would from the system menu.
    event->ignore();
    if (!windowGone_) window_.SendMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
}

void WindowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mirror_.ScheduleLayout();
}

platform::LRESULT WindowView::HitTest(const QPoint& global) {
    return window_.SendMessage(platform::WM_NCHITTEST, 0, PointParam(global));
}

bool WindowView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return false;
    }
    // The type check comes before the cast, since an application filter also sees objects that are
    // not widgets. Popups are windows of their own and are left alone.
    if (windowGone_ || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    return CaptionMouse(type, mouse->globalPosition().toPoint(), mouse->button(), mouse->buttons());
}

// Returning true keeps the event from the control. A caption press is only remembered; a later
// move or release settles what it was.
bool WindowView::CaptionMouse(QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
    switch (type) {
        case QEvent::MouseButtonPress:
            if (button != Qt::LeftButton || HitTest(global) != platform::HTCAPTION) return false;
            captionPress_ = global;
            return true;
        case QEvent::MouseButtonDblClick:
            if (button != Qt::LeftButton || HitTest(global) != platform::HTCAPTION) return false;
            captionPress_.reset();
            window_.SendMessage(platform::WM_NCLBUTTONDBLCLK, platform::HTCAPTION,
                                PointParam(global));
            return true;
        case QEvent::MouseMove:
            if (manualMove_) {
                move(global - *manualMove_);
                return true;
            }
            if (!captionPress_) return false;
            // The button went up without a release seen here, so the press is forgotten rather
            // than turned into a drag.
            if (!(buttons & Qt::LeftButton)) {
                captionPress_.reset();
                return false;
            }
            // Moving starts once the mouse really moves, so that a double click stays one.
            if ((global - *captionPress_).manhattanLength() >= QApplication::startDragDistance()) {
                // The press is cleared before the message, so later moves do not start the drag
                // again. The window gets the point where the press was, not where the mouse is
                // now.
                const QPoint from = *captionPress_;
                captionPress_.reset();
                window_.SendMessage(toolkit::WM_NCLBUTTONDOWN, platform::HTCAPTION,
                                    PointParam(from));
            }
            return true;
        case QEvent::MouseButtonRelease:
            // Swallowed only when the press was taken or a manual move is on; other releases go to
            // the control that had the press.
            if (button != Qt::LeftButton || (!captionPress_ && !manualMove_)) return false;
            captionPress_.reset();
            manualMove_.reset();
            return true;
        default:
            return false;
    }
}

}  // namespace view
