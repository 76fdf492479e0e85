// The manager of one window's control tree: it owns the attached root, indexes the controls by
// name, lays them out, routes their notifications to the registered notifiers, and is the one
// place where the view watches the model (IControlObserver) and reports the user's actions.
//
// Everything runs on the UI thread; the manager takes no locks. It works without a window (Init
// never called), which is how the tests drive it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/message_queue.h"
#include "toolkit/control.h"
#include "toolkit/notify.h"

namespace toolkit {

class CComboUI;
class COptionUI;
class CVerticalLayoutUI;

using platform::HWND;

struct TFontInfo {
    std::string name;  // family; empty: the view's default family
    int size = 12;     // pixels
    bool bold = false;
    bool italic = false;
};

class CPaintManagerUI {
  public:
    CPaintManagerUI() = default;
    // Frees the attached tree (the observer hears OnControlDestroyed for each control).
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Process-wide toolkit state, set once at start-up on the UI thread.
    static void SetInstance(void* instance);
    static void* GetInstance();
    // The program folder, ending in "/".
    static std::string GetInstancePath();
    // The skin folder that skin files and images are taken from; a trailing "/" is added when
    // missing (an empty path stays empty: the current folder).
    static void SetResourcePath(std::string_view path);
    static const std::string& GetResourcePath();
    // A path of the skin: returned as it is when absolute, else under the resource folder.
    static std::string ResourceFile(std::string_view path);
    // Runs the calling thread's message loop until WM_QUIT; returns its exit code.
    static int MessageLoop();

    void Init(HWND hwnd) { hwnd_ = hwnd; }
    HWND GetPaintWindow() const { return hwnd_; }

    // Takes ownership of root (frees the tree attached before), indexes its controls and lays it
    // out. A root that is in a container already is refused (false, tree unchanged); null
    // empties the tree.
    bool AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return root_; }

    // Notifiers hear every notification of this tree, in the order of registration, inside the
    // call that raised it. Adding one twice, or null, is refused. One removed while a
    // notification is under way hears no more of it.
    bool AddNotifier(INotifyUI* notifier);
    bool RemoveNotifier(INotifyUI* notifier);
    void SendNotify(TNotifyUI& msg);
    void SendNotify(CControlUI* sender, std::string_view type, WPARAM wParam = 0,
                    LPARAM lParam = 0);

    // Offered every window message before the window's own default handling; true when the
    // toolkit handled it (result set). The view delivers input through the User* entry points
    // below, so no message needs the toolkit at present.
    bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The control of that name in the attached tree (the first one attached when names repeat),
    // or null. An index lookup, kept in step as controls are added, renamed and removed.
    CControlUI* FindControl(std::string_view name) const;
    template <class T>
    T* FindControlAs(std::string_view name) const {
        return dynamic_cast<T*>(FindControl(name));
    }
    // The topmost visible control whose laid-out rectangle holds the client point, or null.
    CControlUI* FindControl(POINT pt);

    // The caption area of the skin's Window element: left and right are distances from the
    // client area's left and right edges, top and bottom client y coordinates.
    const RECT& GetCaptionRect() const { return caption_; }
    void SetCaptionRect(const RECT& rc) { caption_ = rc; }
    // The Window element's size and smallest size.
    SIZE GetInitSize() const { return initSize_; }
    void SetInitSize(int cx, int cy);
    SIZE GetMinInfo() const { return minInfo_; }
    void SetMinInfo(int cx, int cy) { minInfo_ = SIZE{cx, cy}; }
    // The root's size: what SetClientSize gave (the view, from the real window), else the
    // initial size.
    SIZE GetClientSize() const;
    void SetClientSize(int cx, int cy);

    // Fonts of the Window element by id; the default one serves controls without a font id.
    void AddFont(int id, const TFontInfo& font);
    const TFontInfo* GetFont(int id) const;  // null when unknown; -1 gives the default
    const TFontInfo& GetDefaultFontInfo() const { return defaultFont_; }
    void SetDefaultFont(const TFontInfo& font) { defaultFont_ = font; }

    CControlUI* GetFocus() const { return focus_; }
    // Moves the focus ("killfocus" to the old holder, then "setfocus" to the new one); null
    // takes it away. The same control does nothing.
    void SetFocus(CControlUI* control);

    // The layout: NeedUpdate marks it stale (controls do so when they move); UpdateLayout makes
    // it again when stale and then tells the observer OnLayoutChanged.
    void NeedUpdate();
    bool IsUpdateNeeded() const { return layoutStale_; }
    void UpdateLayout();

    // At most one observer; null removes it. It must outlive the manager or be removed first.
    void SetObserver(IControlObserver* observer) { observer_ = observer; }
    IControlObserver* GetObserver() const { return observer_; }

    // What the view reports of the user. Each acts only on a control of this manager's tree
    // that is visible and enabled (its containers too) and is false, doing nothing, otherwise.
    //
    // A press of a button or an option: "click" (an option is selected first, raising
    // "selectchanged": see COptionUI::Activate). False for controls that do not act on a click.
    bool UserClick(CControlUI* control);
    // The user chose item index of a combo: SelectItem, raising "itemselect" on a change.
    bool UserSelectItem(CComboUI* combo, int index);
    // The focus moved to control; null: to no control of this tree (it went elsewhere).
    // Raises "killfocus" and "setfocus" like SetFocus.
    bool UserSetFocus(CControlUI* control);
    // The user edited the text of an edit or rich edit: stores it (cut to the control's limit)
    // and raises "textchanged" when it differs. The observer hears OnTextChanged only when the
    // stored text is not what the user typed (it was cut), since the view shows that already.
    bool UserEditText(CControlUI* control, std::string_view text);
    // The user scrolled a layout with a scroll bar to pos (clamped to its range); no
    // notification. The items move on the next layout.
    bool UserScroll(CVerticalLayoutUI* layout, int pos);
    // The window was shown: raises "windowinit" (sender: the root) the first time.
    void NotifyWindowShown();

  private:
    friend class CControlUI;
    friend class CContainerUI;
    friend class COptionUI;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using NameIndex =
        std::unordered_map<std::string, std::vector<CControlUI*>, NameHash, std::equal_to<>>;

    // Sets this manager on control and its subtree and indexes them.
    void AttachTree(CControlUI* control);
    // From a control's destructor.
    void Forget(CControlUI* control);
    void Rename(CControlUI* control, std::string_view oldName, std::string_view newName);
    static void IndexAdd(NameIndex& index, std::string_view key, CControlUI* control);
    static void IndexRemove(NameIndex& index, std::string_view key, CControlUI* control);
    // Option groups, by group name.
    void JoinGroup(COptionUI* option, std::string_view group);
    void LeaveGroup(COptionUI* option, std::string_view group);
    std::vector<COptionUI*> GroupMembers(std::string_view group) const;
    bool Accepts(CControlUI* control) const;

    HWND hwnd_ = nullptr;
    CControlUI* root_ = nullptr;
    std::vector<INotifyUI*> notifiers_;
    int notifyDepth_ = 0;
    NameIndex names_;
    NameIndex groups_;
    CControlUI* focus_ = nullptr;
    RECT caption_{};
    SIZE initSize_{};
    SIZE minInfo_{};
    SIZE clientSize_{};
    bool clientSizeSet_ = false;
    std::map<int, TFontInfo> fonts_;
    TFontInfo defaultFont_;
    bool layoutStale_ = false;
    bool laying_ = false;
    bool windowShown_ = false;
    IControlObserver* observer_ = nullptr;
};

}  // namespace toolkit
