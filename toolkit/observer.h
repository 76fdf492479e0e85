// The view's window on the model: every change of the control tree is reported here, so the view
// can mirror it. Observer calls never raise notifications; what the user does comes back through
// the CPaintManagerUI::User* entry points instead.
//
// All calls come on the UI thread, after the change is made (the model already reads the new
// state), and only for controls in the tree attached to the manager that holds the observer.
// An observer must not free controls from inside a call.
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

class CControlUI;
class CContainerUI;
class CRichEditUI;

class IControlObserver {
  public:
    virtual ~IControlObserver() = default;

    // A new root was attached (null: the tree was emptied). The whole tree is new.
    virtual void OnRootAttached(CControlUI* /*root*/) {}
    // item (with its subtree) was added to container at index.
    virtual void OnItemAdded(CContainerUI& /*container*/, CControlUI& /*item*/, int /*index*/) {}
    // item (with its subtree) is about to be removed from container at index and freed.
    virtual void OnItemRemoved(CContainerUI& /*container*/, CControlUI& /*item*/, int /*index*/) {}
    // control is being destroyed (every control of a freed subtree, children first). It is no
    // longer whole: use the pointer only to forget what the view keeps for it.
    virtual void OnControlDestroyed(CControlUI* /*control*/) {}

    // GetText() changed; for a rich edit, a SetText (an empty text: it was cleared) or a cut to a
    // lower limit. For a combo item, the item's text.
    virtual void OnTextChanged(CControlUI& /*control*/) {}
    // piece was added at the end of the rich edit's text.
    virtual void OnTextAppended(CRichEditUI& /*edit*/, std::string_view /*piece*/) {}
    // The rich edit was asked to scroll to its end.
    virtual void OnScrolledToEnd(CRichEditUI& /*edit*/) {}
    // The control's own show/hide flag changed (IsSelfVisible()).
    virtual void OnVisibleChanged(CControlUI& /*control*/) {}
    virtual void OnEnabledChanged(CControlUI& /*control*/) {}
    // A combo's current item, an option's selected state or a tab layout's current page changed.
    virtual void OnSelectionChanged(CControlUI& /*control*/) {}
    virtual void OnBkImageChanged(CControlUI& /*control*/) {}
    // Another property changed, named by its skin attribute; what it asks of the view is the
    // attribute's effect in the attribute table (toolkit/attribute_table.h).
    // A new scroll position shows in the next layout.
    virtual void OnAttributeChanged(CControlUI& /*control*/, std::string_view /*name*/) {}
    // The model's focus moved to control (null: no control has it).
    virtual void OnFocusChanged(CControlUI* /*control*/) {}

    // Something that moves controls changed; the new layout is made on the next
    // CPaintManagerUI::UpdateLayout() (the view calls it when it is ready to draw) or by a query
    // that needs it. Called once until that layout is made.
    virtual void OnLayoutInvalidated() {}
    // The tree was laid out again: read GetPos() of the controls.
    virtual void OnLayoutChanged() {}
    // The manager is being destroyed (after its tree): it must not be touched from now on.
    virtual void OnManagerDestroyed() {}
};

}  // namespace toolkit
