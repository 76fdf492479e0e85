#include "toolkit/view/tree_mirror.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "toolkit/attribute_table.h"
#include "toolkit/button.h"
#include "toolkit/combo.h"
#include "toolkit/container.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/rich_edit.h"
#include "toolkit/text.h"
#include "toolkit/view/combo_rows.h"
#include "toolkit/view/combo_widget.h"
#include "toolkit/view/log_widget.h"
#include "toolkit/view/scroll_panel.h"
#include "toolkit/view/skin_widgets.h"

namespace view {

using toolkit::CComboUI;
using toolkit::CContainerUI;
using toolkit::CControlUI;

namespace {

// Counts a stretch in which the widgets' focus events are echoes of the model, not the user.
class Quiet {
  public:
    // A counter and not a flag, because these stretches nest: OnRootAttached holds one while
    // DropWidget takes another, so the depth goes 1, 2, 1, and eventFilter listens again only at
    // 0.
    explicit Quiet(int& depth) : depth_(depth) { ++depth_; }
    ~Quiet() { --depth_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

  private:
    int& depth_;
};

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

Qt::Alignment Horizontal(toolkit::TextAlign align) {
    switch (align) {
        case toolkit::TextAlign::Center:
            return Qt::AlignHCenter;
        case toolkit::TextAlign::Right:
            return Qt::AlignRight;
        case toolkit::TextAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

// A button shows "&" as it is, not as the mark of a shortcut key.
QString ButtonText(const std::string& text) {
    // "Save & Exit" becomes "Save && Exit", which is drawn with a single "&".
    return ToQ(text).replace('&', QStringLiteral("&&"));
}

// Also true when a descendant has the focus, since hiding or dropping a parent takes the focus
// from its children as well.
bool HasFocusWithin(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

ComboRows& RowsOf(QWidget* box) {
    return *static_cast<ComboRows*>(static_cast<QComboBox*>(box)->model());
}

}  // namespace

TreeMirror::TreeMirror(toolkit::CPaintManagerUI& manager, QWidget& client)
    : manager_(manager), client_(client), look_(manager) {
    manager_.SetObserver(this);
    // A root attached before this object became the observer was not announced to it, so it is
    // taken over here by the same route.
    if (manager_.GetRoot() != nullptr) OnRootAttached(manager_.GetRoot());
}

TreeMirror::~TreeMirror() {
    // The manager is called only while it is known to exist, and an observer that has since
    // replaced this one is left in place.
    if (reachable_ && manager_.GetObserver() == this) manager_.SetObserver(nullptr);
}

TreeMirror::Kind TreeMirror::KindOf(const CControlUI& control) {
    if (dynamic_cast<const CComboUI*>(control.GetParent()) != nullptr) return Kind::ComboItem;
    if (dynamic_cast<const toolkit::COptionUI*>(&control) != nullptr) return Kind::Option;
    if (dynamic_cast<const toolkit::CButtonUI*>(&control) != nullptr) return Kind::Button;
    if (dynamic_cast<const toolkit::CEditUI*>(&control) != nullptr) return Kind::Edit;
    if (dynamic_cast<const toolkit::CTextUI*>(&control) != nullptr) return Kind::Text;
    if (dynamic_cast<const toolkit::CLabelUI*>(&control) != nullptr) return Kind::Label;
    if (dynamic_cast<const toolkit::CRichEditUI*>(&control) != nullptr) return Kind::Log;
    if (dynamic_cast<const CComboUI*>(&control) != nullptr) return Kind::Combo;
    if (dynamic_cast<const toolkit::CGroupBoxUI*>(&control) != nullptr) return Kind::GroupBox;
    if (const auto* layout = dynamic_cast<const toolkit::CVerticalLayoutUI*>(&control);
        layout != nullptr && layout->IsVScrollBarEnabled()) {
        return Kind::Scroll;
    }
    return Kind::Panel;
}

const TreeMirror::Entry* TreeMirror::Find(const CControlUI* control) const {
    auto it = entries_.find(control);
    return it == entries_.end() ? nullptr : &it->second;
}

QWidget* TreeMirror::WidgetOf(const CControlUI* control) const {
    const Entry* entry = Find(control);
    return entry != nullptr ? entry->widget : nullptr;
}

CControlUI* TreeMirror::ControlOf(const QWidget* widget) const {
    // Walks up from the widget, so an inner part of a composite widget leads to the control it
    // belongs to. The search ends at the client area and does not go on into the surrounding
    // window.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        auto it = controls_.find(widget);
        if (it != controls_.end()) return it->second;
        if (widget == &client_) break;
    }
    return nullptr;
}

// ---- building ----------------------------------------------------------------------------------

void TreeMirror::Build(CControlUI& control, QWidget* parent) {
    const Kind kind = KindOf(control);
    if (kind == Kind::ComboItem) return;  // rows of their combo, made with it
    QWidget* widget = Make(control, kind, parent);
    const Entry entry{widget, kind, false};
    entries_[&control] = entry;
    controls_[widget] = &control;

    SyncText(control, entry);
    SyncLook(control, entry);
    SyncEditFlags(control, entry);
    if (kind == Kind::Combo) {
        auto& combo = static_cast<CComboUI&>(control);
        comboItems_.reserve(comboItems_.size() + static_cast<std::size_t>(combo.GetCount()));
        for (int i = 0; i < combo.GetCount(); ++i) comboItems_[combo.GetItemAt(i)] = widget;
        SyncComboItems(combo, entry);
    } else if (auto* container = dynamic_cast<CContainerUI*>(&control)) {
        if (control.IsSelfVisible() || container->GetCount() == 0) {
            BuildItems(*container);
        } else {
            entries_[&control].itemsPending = true;
        }
    }
    SyncSelection(control, entry);
    widget->setEnabled(control.IsEnabled());
    // The layout places it before it is drawn; a size now spares Qt measuring its content on show.
    widget->resize(0, 0);
    widget->setVisible(control.IsSelfVisible());
    Connect(control, kind, widget);
}

void TreeMirror::BuildItems(CContainerUI& container) {
    auto it = entries_.find(&container);
    if (it == entries_.end()) return;
    it->second.itemsPending = false;
    QWidget* content = ContentOf(it->second);
    for (int i = 0; i < container.GetCount(); ++i) Build(*container.GetItemAt(i), content);
}

QWidget* TreeMirror::Make(CControlUI& control, Kind kind, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (kind) {
        case Kind::Label:
        case Kind::Text: {
            auto* label = new LabelWidget(parent);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(kind == Kind::Text);
            widget = label;
            break;
        }
        case Kind::Button:
        case Kind::Option: {
            auto* button = new ButtonWidget(parent);
            button->setCheckable(kind == Kind::Option);
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case Kind::Edit:
            widget = new QLineEdit(parent);
            break;
        case Kind::Combo:
            widget = new ComboWidget(parent);
            new ComboRows(*static_cast<QComboBox*>(widget));
            // A wheel turned over it does not take the focus, so it can scroll the page.
            widget->setFocusPolicy(Qt::StrongFocus);
            break;
        case Kind::GroupBox:
            widget = new GroupBoxWidget(parent);
            break;
        case Kind::Log:
            widget = new LogWidget(parent);
            break;
        case Kind::Scroll:
            widget = new ScrollPanel(parent);
            break;
        case Kind::Panel:
        case Kind::ComboItem:
            widget = new PanelWidget(parent);
            break;
    }
    const QString name = ToQ(control.GetName());
    widget->setObjectName(name);
    widget->setAccessibleDescription(name);
    return widget;
}

void TreeMirror::Connect(CControlUI&, Kind kind, QWidget* widget) {
    switch (kind) {
        case Kind::Scroll:
            static_cast<ScrollPanel*>(widget)->onScrolled = [this, widget](int pos) {
                UserScrolled(ControlOf(widget), pos);
            };
            break;
        case Kind::Button:
        case Kind::Option:
            connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                    [this, widget] { UserClicked(ControlOf(widget)); });
            break;
        case Kind::Edit:
            connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this,
                    [this, widget](const QString& text) { UserTyped(ControlOf(widget), text); });
            break;
        case Kind::Combo:
            connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this,
                    [this, widget](int index) { UserChose(ControlOf(widget), index); });
            break;
        default:
            break;
    }
    if (widget->focusPolicy() != Qt::NoFocus) widget->installEventFilter(this);
}

// Qt puts a new child on top of its siblings, while the model's order decides what covers what.
// The widget goes just below the next later sibling that has one: with A and B present, X inserted
// at index 1 ends up between them. If no later sibling has a widget, it belongs on top.
void TreeMirror::Restack(CContainerUI& container, int index) {
    QWidget* widget = WidgetOf(container.GetItemAt(index));
    if (widget == nullptr) return;
    for (int i = index + 1; i < container.GetCount(); ++i) {
        if (QWidget* next = WidgetOf(container.GetItemAt(i))) {
            widget->stackUnder(next);
            return;
        }
    }
    widget->raise();
}

QWidget* TreeMirror::ContentOf(const Entry& entry) {
    if (entry.kind == Kind::Scroll) return static_cast<ScrollPanel*>(entry.widget)->Viewport();
    return entry.widget;
}

void TreeMirror::Rebuild(CControlUI& control) {
    const Entry* entry = Find(&control);
    if (entry == nullptr || entry->kind == KindOf(control)) return;
    Quiet quiet(settingFocus_);
    QWidget* parent = entry->widget->parentWidget();
    DropWidget(Forget(control));
    Build(control, parent);
    if (CContainerUI* container = control.GetParent()) {
        Restack(*container, container->GetItemIndex(&control));
    }
    if (&control == root_) ScheduleLayout();
}

QWidget* TreeMirror::Forget(CControlUI& control) {
    if (comboItems_.erase(&control) > 0) return nullptr;
    auto it = entries_.find(&control);
    if (it == entries_.end()) return nullptr;
    const Entry entry = it->second;
    entries_.erase(it);
    controls_.erase(entry.widget);
    if (auto* container = dynamic_cast<CContainerUI*>(&control)) {
        for (int i = 0; i < container->GetCount(); ++i) Forget(*container->GetItemAt(i));
    }
    return entry.widget;
}

void TreeMirror::DropWidget(QWidget* widget) {
    if (widget == nullptr) return;
    // Clearing the focus sends a FocusOut, which eventFilter would otherwise pass to the model as
    // the user's doing.
    Quiet quiet(settingFocus_);
    // Hiding a widget that holds the focus would hand it to a neighbour, behind the model's back.
    if (HasFocusWithin(widget)) QApplication::focusWidget()->clearFocus();
    widget->hide();
    // Later, since the widget may be the one whose signal is being handled.
    widget->deleteLater();
}

void TreeMirror::Clear() {
    for (auto& [control, entry] : entries_) {
        if (entry.widget->parentWidget() == &client_) DropWidget(entry.widget);
    }
    entries_.clear();
    comboItems_.clear();
    controls_.clear();
}

// ---- model to widgets --------------------------------------------------------------------------

void TreeMirror::SyncText(CControlUI& control, const Entry& entry) {
    const std::string& text = control.GetText();
    switch (entry.kind) {
        case Kind::Label:
        case Kind::Text:
            static_cast<QLabel*>(entry.widget)->setText(ToQ(text));
            break;
        case Kind::Button:
        case Kind::Option:
            static_cast<QPushButton*>(entry.widget)->setText(ButtonText(text));
            break;
        case Kind::Edit: {
            auto* edit = static_cast<QLineEdit*>(entry.widget);
            const QString value = ToQ(text);
            if (edit->text() != value) {
                QSignalBlocker blocker(edit);
                edit->setText(value);
            }
            break;
        }
        case Kind::Log:
            static_cast<LogWidget*>(entry.widget)->SetAll(text);
            break;
        case Kind::GroupBox:
            static_cast<QGroupBox*>(entry.widget)->setTitle(ToQ(text));
            break;
        case Kind::ComboItem:  // a row of its drop-down, not an entry
        case Kind::Combo:
        case Kind::Panel:
        case Kind::Scroll:
            break;
    }
    SyncAccessible(control, entry.widget);
}

void TreeMirror::SyncAccessible(CControlUI& control, QWidget* widget) {
    switch (KindOf(control)) {
        case Kind::Label:
        case Kind::Text:
        case Kind::Button:
        case Kind::Option:
        case Kind::GroupBox:
            widget->setAccessibleName(ToQ(control.GetText()));
            break;
        default:
            // A field's text is its value; what names it is its tool tip, else its name.
            widget->setAccessibleName(
                ToQ(!control.GetToolTip().empty() ? control.GetToolTip() : control.GetName()));
            break;
    }
}

void TreeMirror::SyncLook(CControlUI& control, const Entry& entry) {
    QWidget* widget = entry.widget;
    if (control.GetFont() >= 0) {
        widget->setFont(look_.Font(control.GetFont()));
    } else if (widget->testAttribute(Qt::WA_SetFont)) {
        widget->setFont(QFont());  // back to the window's font
    }

    const QColor text = SkinLook::Colour(control.GetTextColor());
    const QColor back = SkinLook::Colour(control.GetBkColor());
    auto* backdropped = dynamic_cast<HasBackdrop*>(widget);
    // Widgets that paint a backdrop get the colour through it; the others, such as the line edit
    // and the combo box, take it as the Base colour of their palette.
    const bool paletteBack = backdropped == nullptr && back.isValid();
    if (text.isValid() || paletteBack) {
        QPalette colours;
        if (text.isValid()) {
            for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                colours.setColor(role, text);
        }
        if (paletteBack) colours.setColor(QPalette::Base, back);
        widget->setPalette(colours);
    } else if (widget->testAttribute(Qt::WA_SetPalette)) {
        widget->setPalette(QPalette());
    }
    if (backdropped != nullptr) {
        Backdrop backdrop{back, look_.Image(control.GetBkImage())};
        const Backdrop& now = backdropped->GetBackdrop();
        // Copies of one cached pixmap share a cache key, so an unchanged image is recognised
        // without comparing pixels and causes no repaint.
        if (backdrop.colour != now.colour || backdrop.image.cacheKey() != now.image.cacheKey()) {
            backdropped->SetBackdrop(backdrop);
        }
    }

    const Qt::Alignment align = Horizontal(control.GetTextAlign());
    switch (entry.kind) {
        case Kind::Label:
        case Kind::Text:
            static_cast<QLabel*>(widget)->setAlignment(align | Qt::AlignVCenter);
            break;
        case Kind::Edit:
            static_cast<QLineEdit*>(widget)->setAlignment(align | Qt::AlignVCenter);
            break;
        case Kind::Button:
        case Kind::Option:
            static_cast<ButtonWidget*>(widget)->SetTextAlignment(align);
            break;
        default:
            break;
    }
    widget->setToolTip(ToQ(control.GetToolTip()));
}

void TreeMirror::SyncEditFlags(CControlUI& control, const Entry& entry) {
    if (entry.kind != Kind::Edit) return;
    auto& model = static_cast<toolkit::CEditUI&>(control);
    auto* edit = static_cast<QLineEdit*>(entry.widget);
    edit->setEchoMode(model.IsPasswordMode() ? QLineEdit::Password : QLineEdit::Normal);
    edit->setReadOnly(model.IsReadOnly());
    // Lowering the limit cuts a longer text, and the blocker keeps that from being signalled. A
    // limit of zero or less means none was set and gives 32767, Qt's own default.
    QSignalBlocker blocker(edit);
    edit->setMaxLength(model.GetMaxChar() > 0 ? model.GetMaxChar() : 32767);
}

void TreeMirror::SyncSelection(CControlUI& control, const Entry& entry) {
    if (entry.kind == Kind::Option) {
        auto* button = static_cast<QPushButton*>(entry.widget);
        QSignalBlocker blocker(button);
        button->setChecked(static_cast<toolkit::COptionUI&>(control).IsSelected());
    } else if (entry.kind == Kind::Combo) {
        const auto& combo = static_cast<CComboUI&>(control);
        RowsOf(entry.widget).Select(combo.GetItemAt(combo.GetCurSel()), combo.GetCurSel());
    }
}

void TreeMirror::SyncComboItems(CComboUI& combo, const Entry& entry) {
    RowsOf(entry.widget).Reset(combo);
}

// ---- observer ----------------------------------------------------------------------------------

void TreeMirror::OnRootAttached(CControlUI* root) {
    Quiet quiet(settingFocus_);
    Clear();
    look_.Forget();  // a new skin may bring other fonts
    root_ = root;
    reachable_ = true;
    if (beforeBuild) beforeBuild();
    if (root_ != nullptr) {
        // Before the widgets exist: set afterwards, the font would be handed down to each of them.
        const QFont font = SkinLook::QtFont(manager_.GetDefaultFontInfo());
        // Text documents start with the application's font whatever their widget's; left at
        // Qt's default, each multi-line box would load a font the window never shows.
        QApplication::setFont(font);
        client_.setFont(font);
        Build(*root_, &client_);
    }
    ScheduleLayout();
    if (onRootAttached) onRootAttached(root_);
}

void TreeMirror::OnItemAdded(CContainerUI& container, CControlUI& item, int index) {
    Quiet quiet(settingFocus_);
    const Entry* owner = Find(&container);
    if (owner == nullptr || owner->itemsPending) return;  // made with the others when shown
    if (owner->kind == Kind::Combo) {
        QWidget* box = owner->widget;
        comboItems_[&item] = box;
        // The row reaches Qt with the others of its burst.
        RowsOf(box).Added(index, &item, ToQ(item.GetText()));
        return;
    }
    Build(item, ContentOf(*owner));
    Restack(container, index);
}

void TreeMirror::OnItemRemoved(CContainerUI& container, CControlUI& item, int index) {
    Quiet quiet(settingFocus_);
    const Entry* owner = Find(&container);
    if (owner != nullptr && owner->kind == Kind::Combo) {
        // A removed current row leaves none current, as the model's selection goes with it.
        RowsOf(owner->widget).Gone(&item, index);
        comboItems_.erase(&item);
        return;
    }
    DropWidget(Forget(item));
}

void TreeMirror::OnManagerDestroyed() {
    root_ = nullptr;
    // From here on the destructor, the queued layout and the focus handling leave the manager
    // alone.
    reachable_ = false;
}

void TreeMirror::OnControlDestroyed(CControlUI* control) {
    Quiet quiet(settingFocus_);
    if (control == root_) {
        root_ = nullptr;
        reachable_ = false;
    }
    if (auto item = comboItems_.find(control); item != comboItems_.end()) {
        // A combo frees its items before itself: each costs a mark, not a search of the list.
        RowsOf(item->second).Gone(control);
        comboItems_.erase(item);
        return;
    }
    auto it = entries_.find(control);
    if (it == entries_.end()) return;
    const Entry entry = it->second;
    entries_.erase(it);
    controls_.erase(entry.widget);
    DropWidget(entry.widget);
}

void TreeMirror::OnTextChanged(CControlUI& control) {
    if (const Entry* entry = Find(&control)) {
        SyncText(control, *entry);
    } else if (auto item = comboItems_.find(&control); item != comboItems_.end()) {
        RowsOf(item->second).SetText(&control, ToQ(control.GetText()));
    }
}

// Hands over the new piece alone, where SyncText would replace the whole text for each addition.
void TreeMirror::OnTextAppended(toolkit::CRichEditUI& edit, std::string_view piece) {
    const Entry* entry = Find(&edit);
    if (entry != nullptr && entry->kind == Kind::Log) {
        static_cast<LogWidget*>(entry->widget)->Append(piece);
    }
}

void TreeMirror::OnScrolledToEnd(toolkit::CRichEditUI& edit) {
    const Entry* entry = Find(&edit);
    if (entry != nullptr && entry->kind == Kind::Log) {
        static_cast<LogWidget*>(entry->widget)->ScrollToEnd();
    }
}

void TreeMirror::OnVisibleChanged(CControlUI& control) {
    Quiet quiet(settingFocus_);
    QWidget* widget = WidgetOf(&control);
    if (widget == nullptr) return;
    if (control.IsSelfVisible() && Find(&control)->itemsPending) {
        BuildItems(static_cast<CContainerUI&>(control));
        ScheduleLayout();  // the new widgets still need their places
    }
    if (!control.IsSelfVisible() && HasFocusWithin(widget)) {
        QApplication::focusWidget()->clearFocus();
    }
    widget->setVisible(control.IsSelfVisible());
}

void TreeMirror::OnEnabledChanged(CControlUI& control) {
    // Disabling the focused widget makes Qt move the focus, which must not be reported as the
    // user's move.
    Quiet quiet(settingFocus_);
    if (QWidget* widget = WidgetOf(&control)) widget->setEnabled(control.IsEnabled());
}

void TreeMirror::OnSelectionChanged(CControlUI& control) {
    if (const Entry* entry = Find(&control)) SyncSelection(control, *entry);
}

void TreeMirror::OnBkImageChanged(CControlUI& control) {
    if (const Entry* entry = Find(&control)) SyncLook(control, *entry);
}

void TreeMirror::OnAttributeChanged(CControlUI& control, std::string_view name) {
    const Entry* entry = Find(&control);
    if (entry == nullptr) return;
    switch (toolkit::EffectOfAttribute(name)) {
        case toolkit::AttributeEffect::Rebuild:
            Rebuild(control);
            break;
        case toolkit::AttributeEffect::EditFlags:
            SyncEditFlags(control, *entry);
            break;
        case toolkit::AttributeEffect::ToolTip:
            SyncLook(control, *entry);
            SyncAccessible(control, entry->widget);
            break;
        case toolkit::AttributeEffect::Look:
            SyncLook(control, *entry);
            break;
        case toolkit::AttributeEffect::Layout:  // the new layout moves the widgets
        case toolkit::AttributeEffect::None:
            break;
    }
}

void TreeMirror::OnFocusChanged(CControlUI* control) {
    Quiet quiet(settingFocus_);
    if (QWidget* widget = WidgetOf(control)) {
        widget->setFocus(Qt::OtherFocusReason);
    } else if (HasFocusWithin(&client_)) {
        QApplication::focusWidget()->clearFocus();
    }
}

void TreeMirror::OnLayoutChanged() {
    ApplyGeometry();
}

// ---- layout ------------------------------------------------------------------------------------

void TreeMirror::ScheduleLayout() {
    // Several requests in one go lead to a single layout, which runs once control is back in the
    // event loop. With this object as the context, Qt drops the queued call if the mirror is
    // destroyed first.
    if (layoutQueued_) return;
    layoutQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { LayoutNow(); }, Qt::QueuedConnection);
}

void TreeMirror::LayoutNow() {
    // Reset before the work starts, so a request made during the layout queues another pass and is
    // not lost.
    layoutQueued_ = false;
    if (!reachable_ || root_ == nullptr) return;
    const toolkit::SIZE size = manager_.GetClientSize();
    // The Qt client area decides the size, and the model is told only when it differs.
    if (size.cx != client_.width() || size.cy != client_.height()) {
        manager_.SetClientSize(client_.width(), client_.height());
    }
    if (manager_.IsUpdateNeeded()) {
        manager_.UpdateLayout();
    } else {
        // With the model's layout already current, its positions are applied directly, which also
        // places widgets built since the last pass.
        ApplyGeometry();
    }
}

namespace {

QRect Relative(const platform::RECT& rc, int left, int top) {
    return QRect(rc.left - left, rc.top - top, std::max(0, rc.right - rc.left),
                 std::max(0, rc.bottom - rc.top));
}

}  // namespace

void TreeMirror::ApplyGeometry() {
    for (const auto& [control, entry] : entries_) {
        const platform::RECT& pos = control->GetPos();
        int left = 0, top = 0;
        if (const CControlUI* parent = control->GetParent()) {
            // Items of a scrolling layout sit in its viewport, at its view's corner.
            const Entry* owner = Find(parent);
            const platform::RECT& origin =
                owner != nullptr && owner->kind == Kind::Scroll
                    ? static_cast<const toolkit::CVerticalLayoutUI*>(parent)->GetViewRect()
                    : parent->GetPos();
            left = origin.left;
            top = origin.top;
        }
        entry.widget->setGeometry(Relative(pos, left, top));
        if (entry.kind == Kind::Scroll) {
            const auto& layout = static_cast<const toolkit::CVerticalLayoutUI&>(*control);
            const platform::RECT& view = layout.GetViewRect();
            const platform::RECT strip{view.right, view.top,
                                       view.right + toolkit::CVerticalLayoutUI::kScrollBarWidth,
                                       view.bottom};
            static_cast<ScrollPanel*>(entry.widget)
                ->ShowScroll(Relative(view, pos.left, pos.top), Relative(strip, pos.left, pos.top),
                             layout.GetScrollRange(), layout.GetScrollPos());
        }
    }
}

// ---- widgets to model --------------------------------------------------------------------------

void TreeMirror::UserClicked(CControlUI* control) {
    if (control == nullptr) return;
    // A checkable button has already flipped itself by now. The sync that follows puts it back to
    // the model's state, for instance when the model keeps a clicked option selected.
    manager_.UserClick(control);
    // The click may have freed controls, this one too; only a control still mirrored is read.
    if (const Entry* entry = Find(control)) SyncSelection(*control, *entry);
}

void TreeMirror::UserChose(CControlUI* control, int row) {
    auto* combo = dynamic_cast<CComboUI*>(control);
    const Entry* entry = Find(control);
    if (combo == nullptr || entry == nullptr) return;
    // The user chose the item Qt showed in that row; once the rows caught up, its row is its
    // place in the model. An item gone meanwhile is no choice.
    ComboRows& rows = RowsOf(entry->widget);
    const CControlUI* item = rows.ItemAt(row);
    const int index = item != nullptr ? rows.RowOf(item, row) : -1;
    if (index >= 0) manager_.UserSelectItem(combo, index);
    if ((entry = Find(control)) != nullptr) SyncSelection(*control, *entry);
}

void TreeMirror::UserTyped(CControlUI* control, const QString& text) {
    if (control == nullptr) return;
    manager_.UserEditText(control, text.toStdString());
    // Shows what the model made of the input if it altered the text; if it took it as typed,
    // SyncText leaves the field and its cursor untouched.
    if (const Entry* entry = Find(control)) SyncText(*control, *entry);
}

void TreeMirror::UserScrolled(CControlUI* control, int pos) {
    auto* layout = dynamic_cast<toolkit::CVerticalLayoutUI*>(control);
    if (layout == nullptr) return;
    manager_.UserScroll(layout, pos);
    // A refused or clamped position: the bar goes back to the model's at the next layout.
    if (layout->GetScrollPos() != pos) ScheduleLayout();
}

bool TreeMirror::PassWheelOn(QWidget* widget, QEvent* event) {
    if (event->type() != QEvent::Wheel || qobject_cast<QComboBox*>(widget) == nullptr ||
        widget->hasFocus()) {
        return false;
    }
    for (QWidget* up = widget->parentWidget(); up != nullptr && up != &client_;
         up = up->parentWidget()) {
        if (auto* panel = dynamic_cast<ScrollPanel*>(up)) {
            QApplication::sendEvent(panel, event);
            return true;
        }
    }
    return false;
}

// Gives Qt's focus back to the widget of the model's focused control. Without such a widget, the
// one that took the focus loses it, but only if it still has it. It runs from a queued call, so
// the argument is null when that widget has been destroyed in between.
void TreeMirror::RestoreFocus(QWidget* taken) {
    if (!reachable_) return;
    Quiet quiet(settingFocus_);
    if (QWidget* held = WidgetOf(manager_.GetFocus())) {
        held->setFocus(Qt::OtherFocusReason);
    } else if (taken != nullptr && taken->hasFocus()) {
        taken->clearFocus();
    }
}

bool TreeMirror::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel) return PassWheelOn(qobject_cast<QWidget*>(watched), event);
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || settingFocus_ > 0 || !reachable_) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    CControlUI* control = ControlOf(widget);
    if (control == nullptr) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (type == QEvent::FocusIn) {
        if (reason == Qt::ActiveWindowFocusReason && manager_.GetFocus() != control) {
            // Qt hands a window that becomes active to its first control; the model's focus
            // stays where it is, and Qt's goes back there once this event is over.
            QMetaObject::invokeMethod(
                this, [this, guard = QPointer<QWidget>(widget)] { RestoreFocus(guard); },
                Qt::QueuedConnection);
            return false;
        }
        manager_.UserSetFocus(control);
        return false;
    }
    // The window losing activation (a dialog, another program) or a drop-down opening its list
    // does not move the focus between controls.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    const QWidget* next = QApplication::focusWidget();
    if (next == nullptr || next->window() != client_.window() || ControlOf(next) == nullptr) {
        if (manager_.GetFocus() == control) manager_.UserSetFocus(nullptr);
    }
    return false;
}

}  // namespace view
