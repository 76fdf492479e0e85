// The base of every control of the tree: name, text, size, visibility and the look that the view
// draws. Controls live on the UI thread; the tree owns them (a container frees its items).
#pragma once

#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace toolkit {

using platform::DWORD;
using platform::LPARAM;
using platform::LRESULT;
using platform::POINT;
using platform::RECT;
using platform::UINT;
using platform::WPARAM;

struct SIZE {
    int cx = 0;
    int cy = 0;
};

enum class TextAlign { Left, Center, Right };

class CContainerUI;
class CPaintManagerUI;
class IControlObserver;

class CControlUI {
  public:
    CControlUI() = default;
    // Takes the control out of its container and out of its manager's indexes first, so a
    // control may also be deleted directly.
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // "ControlUI", "ButtonUI", "OptionUI", ...: one per kind, as in the skin format.
    virtual std::string_view GetClass() const;

    const std::string& GetName() const { return name_; }
    // Keeps the manager's name index in step.
    void SetName(std::string_view name);

    virtual const std::string& GetText() const { return text_; }
    // The literal "{\n}" becomes a line break. Setting the text that the control already has does
    // nothing (no observer call).
    virtual void SetText(std::string_view text);

    const std::string& GetToolTip() const { return tooltip_; }
    void SetToolTip(std::string_view tooltip);

    // Fixed sizes in pixels; 0 means none (the control shares the room left). Negative values
    // are ignored.
    int GetFixedWidth() const { return fixedWidth_; }
    void SetFixedWidth(int cx);
    int GetFixedHeight() const { return fixedHeight_; }
    void SetFixedHeight(int cy);
    // Outer margin: left, top, right, bottom.
    const RECT& GetPadding() const { return padding_; }
    void SetPadding(const RECT& padding);

    // The layout result in client coordinates, brought up to date first when the control is in
    // a manager's tree. SetPos is the layout engine's.
    const RECT& GetPos() const;
    void SetPos(const RECT& pos) { pos_ = pos; }
    int GetWidth() const { return GetPos().right - GetPos().left; }
    int GetHeight() const { return GetPos().bottom - GetPos().top; }

    // True only when this control and every container above it, up to the root, are shown; a
    // tab page that is not selected is hidden, so this covers tab pages too.
    bool IsVisible() const;
    // The control's own show/hide flag.
    bool IsSelfVisible() const { return visible_; }
    virtual void SetVisible(bool visible = true);
    // The control's own enabled flag.
    bool IsEnabled() const { return enabled_; }
    virtual void SetEnabled(bool enable = true);
    bool IsFocused() const;
    // Moves the manager's focus here ("killfocus" to the old holder, "setfocus" to this one).
    void SetFocus();

    // Background image path, relative to the skin folder. The same path does nothing.
    const std::string& GetBkImage() const { return bkImage_; }
    void SetBkImage(std::string_view path);
    // Colours as 0xAARRGGBB; 0 means none (the view's default).
    DWORD GetBkColor() const { return bkColor_; }
    void SetBkColor(DWORD colour);
    DWORD GetTextColor() const { return textColor_; }
    void SetTextColor(DWORD colour);
    // A font id of the window (CPaintManagerUI::GetFont); -1 is the default font.
    int GetFont() const { return font_; }
    void SetFont(int id);
    TextAlign GetTextAlign() const { return align_; }
    void SetTextAlign(TextAlign align);

    // One skin attribute, through the attribute table (toolkit/attribute_table.h). Unknown names
    // and values of the wrong form are ignored.
    virtual void SetAttribute(std::string_view name, std::string_view value);

    CContainerUI* GetParent() const { return parent_; }
    // The manager whose attached tree holds this control; null while it is in none.
    CPaintManagerUI* GetManager() const { return manager_; }

    // The user's action on the control (CPaintManagerUI::UserClick): a button raises "click",
    // an option is selected too. False, and nothing happens, on a control that does not act on
    // a click.
    virtual bool Activate() { return false; }

  protected:
    // The observer of the manager, or null (not attached, or no observer).
    IControlObserver* Observer() const;
    // Stores a new text (already converted) and tells the observer; false when it was the same.
    bool StoreText(std::string text);
    // The stored text itself, for kinds that change it in place (a rich edit's append).
    std::string& TextStorage() { return text_; }
    // Visible and enabled, with every container above it: what a user action needs.
    bool IsActive() const;
    // Tells the observer of a change of the property behind attribute name, and asks for a new
    // layout when the attribute table says that it moves controls.
    void AttributeChanged(std::string_view name);
    void NeedLayout() const;

  private:
    friend class CContainerUI;
    friend class CPaintManagerUI;

    std::string name_;
    std::string text_;
    std::string tooltip_;
    std::string bkImage_;
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    RECT padding_{};
    RECT pos_{};
    bool visible_ = true;
    bool enabled_ = true;
    DWORD bkColor_ = 0;
    DWORD textColor_ = 0;
    int font_ = -1;
    TextAlign align_ = TextAlign::Left;
    CContainerUI* parent_ = nullptr;
    CPaintManagerUI* manager_ = nullptr;
};

// The literal "{\n}" of skin and language texts turned into line breaks.
std::string ExpandLineBreaks(std::string_view text);

}  // namespace toolkit
