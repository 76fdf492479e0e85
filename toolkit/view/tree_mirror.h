// Mirrors a manager's control tree as Qt widgets inside one client widget, and reports what the
// user does to the widgets back to the manager.
//
// Widgets are made as they are first needed: the items of a container that is hidden (a tab page
// not selected, a group the visibility rules hide) get theirs when it is first shown, and keep
// them from then on. Until then WidgetOf gives null for them; the model holds them all the same.
//
// The model is the truth: a model change sets its widget with signals blocked, so nothing comes
// back; a user action goes to the manager's User* entry points, and afterwards the widget is set
// again from the model, in case the model kept another state (a refused action, a cut text, an
// option of a group that stays selected).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <unordered_map>

#include "toolkit/observer.h"
#include "toolkit/paint_manager.h"
#include "toolkit/view/skin_look.h"

namespace view {

class TreeMirror final : public QObject, public toolkit::IControlObserver {
    Q_OBJECT

  public:
    // Becomes the manager's observer and mirrors the tree attached now, if any.
    TreeMirror(toolkit::CPaintManagerUI& manager, QWidget& client);
    // Stops observing, unless the manager's tree went without a new one (then the manager may be
    // gone already, and is not touched).
    ~TreeMirror() override;

    QWidget* WidgetOf(const toolkit::CControlUI* control) const;
    // The control that widget (or the widget it is part of) stands for; null for none.
    toolkit::CControlUI* ControlOf(const QWidget* widget) const;
    // False once the tree was freed without a new root: the manager may be in its destructor.
    bool ManagerReachable() const { return reachable_; }

    // Lays the tree out for the client area's size: at once, or from the event loop soon (safe
    // from inside a model call).
    void LayoutNow();
    void ScheduleLayout();

    // Called before a new tree (or none) is mirrored, before any of its widgets exist: the first
    // place where the window measures text.
    std::function<void()> beforeBuild;
    // Called after a new root is mirrored (and with null when the tree was emptied).
    std::function<void(toolkit::CControlUI*)> onRootAttached;

    // IControlObserver
    void OnRootAttached(toolkit::CControlUI* root) override;
    void OnItemAdded(toolkit::CContainerUI& container, toolkit::CControlUI& item,
                     int index) override;
    void OnItemRemoved(toolkit::CContainerUI& container, toolkit::CControlUI& item,
                       int index) override;
    void OnControlDestroyed(toolkit::CControlUI* control) override;
    void OnManagerDestroyed() override;
    void OnTextChanged(toolkit::CControlUI& control) override;
    void OnTextAppended(toolkit::CRichEditUI& edit, std::string_view piece) override;
    void OnScrolledToEnd(toolkit::CRichEditUI& edit) override;
    void OnVisibleChanged(toolkit::CControlUI& control) override;
    void OnEnabledChanged(toolkit::CControlUI& control) override;
    void OnSelectionChanged(toolkit::CControlUI& control) override;
    void OnBkImageChanged(toolkit::CControlUI& control) override;
    void OnAttributeChanged(toolkit::CControlUI& control, std::string_view name) override;
    void OnFocusChanged(toolkit::CControlUI* control) override;
    void OnLayoutInvalidated() override { ScheduleLayout(); }
    void OnLayoutChanged() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Kind {
        Panel,
        Scroll,  // a vertical layout with a scroll bar
        Label,
        Text,
        Button,
        Option,
        Edit,
        Combo,
        ComboItem,
        GroupBox,
        Log
    };
    struct Entry {
        QWidget* widget = nullptr;
        Kind kind = Kind::Panel;
        // A container whose items have no widgets yet: it has not been shown since it was made.
        bool itemsPending = false;
    };

    static Kind KindOf(const toolkit::CControlUI& control);
    // Mirrors control and, unless it is a hidden container, its items.
    void Build(toolkit::CControlUI& control, QWidget* parent);
    void BuildItems(toolkit::CContainerUI& container);
    QWidget* Make(toolkit::CControlUI& control, Kind kind, QWidget* parent);
    void Connect(toolkit::CControlUI& control, Kind kind, QWidget* widget);
    void Restack(toolkit::CContainerUI& container, int index);
    // The widget that the widgets of control's items go into.
    static QWidget* ContentOf(const Entry& entry);
    // Makes control's widgets again (it became or stopped being a scrolling layout).
    void Rebuild(toolkit::CControlUI& control);
    // Drops the entries of control's subtree; returns the widget of control itself (to delete).
    QWidget* Forget(toolkit::CControlUI& control);
    void DropWidget(QWidget* widget);
    void Clear();

    void SyncText(toolkit::CControlUI& control, const Entry& entry);
    void SyncLook(toolkit::CControlUI& control, const Entry& entry);
    void SyncSelection(toolkit::CControlUI& control, const Entry& entry);
    void SyncEditFlags(toolkit::CControlUI& control, const Entry& entry);
    void SyncComboItems(toolkit::CComboUI& combo, const Entry& entry);
    void SyncAccessible(toolkit::CControlUI& control, QWidget* widget);
    void ApplyGeometry();

    void UserClicked(toolkit::CControlUI* control);
    // row: a row of the drop-down as Qt showed it.
    void UserChose(toolkit::CControlUI* combo, int row);
    void UserTyped(toolkit::CControlUI* edit, const QString& text);
    void UserScrolled(toolkit::CControlUI* layout, int pos);
    // A wheel turned over a drop-down without the focus scrolls the page around it instead.
    bool PassWheelOn(QWidget* combo, QEvent* event);
    const Entry* Find(const toolkit::CControlUI* control) const;
    void RestoreFocus(QWidget* taken);

    toolkit::CPaintManagerUI& manager_;
    QWidget& client_;
    SkinLook look_;
    toolkit::CControlUI* root_ = nullptr;
    bool reachable_ = true;
    bool layoutQueued_ = false;
    int settingFocus_ = 0;  // the model moves the focus: the widgets' focus events are its echo
    std::unordered_map<const toolkit::CControlUI*, Entry> entries_;
    std::unordered_map<const QWidget*, toolkit::CControlUI*> controls_;
    // The items of mirrored drop-downs, each with its drop-down: rows of it, not widgets.
    std::unordered_map<const toolkit::CControlUI*, QWidget*> comboItems_;
};

}  // namespace view
