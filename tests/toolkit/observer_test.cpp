// What the view sees and what it can do: every model change reaches the observer once, without
// notifications; the user's actions come in through the manager and raise the notifications
// that the window handles, but only on controls the user can reach.
#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::NotifyRecorder;
using toolkit_test::ObserverRecorder;

class ViewTest : public ::testing::Test {
  public:  // the change table reaches the tree
    // Here the observer is set before the tree is attached, and the clear at the end drops what
    // that produced. The items go into the box in a fixed order, button at index 0 up to the rich
    // edit at 5, and the index in the "added" and "removed" entries depends on it.
    void SetUp() override {
        root = Named<CVerticalLayoutUI>("root");
        box = Named<CVerticalLayoutUI>("box");
        button = Named<CButtonUI>("Load");
        edit = Named<CEditUI>("APN");
        // The limit of five characters is what the test of typed text cuts against.
        edit->SetMaxChar(5);
        combo = Named<CComboUI>("Protocolmodel");
        for (const char* text : {"PROT", "DCUDP"}) {
            auto* item = Named<CListLabelElementUI>(text);
            item->SetText(text);
            combo->Add(item);
        }
        option = Named<COptionUI>("WorkMode");
        option->SetGroup("tabs");
        tabs = Named<CTabLayoutUI>("switch");
        tabs->Add(Named<CContainerUI>("p0"));
        tabs->Add(Named<CContainerUI>("p1"));
        log = Named<CRichEditUI>("richedit");
        for (CControlUI* c :
             std::initializer_list<CControlUI*>{button, edit, combo, option, tabs, log})
            box->Add(c);
        root->Add(box);
        manager.SetObserver(&observer);
        manager.AttachDialog(root);
        manager.AddNotifier(&notes);
        observer.log.clear();
    }
    ObserverRecorder observer;  // outlives the manager, which reports the tree's end to it
    CPaintManagerUI manager;
    NotifyRecorder notes;
    CVerticalLayoutUI* root = nullptr;
    CVerticalLayoutUI* box = nullptr;
    CButtonUI* button = nullptr;
    CEditUI* edit = nullptr;
    CComboUI* combo = nullptr;
    COptionUI* option = nullptr;
    CTabLayoutUI* tabs = nullptr;
    CRichEditUI* log = nullptr;
};

// The change gets the fixture instead of a captured pointer, because SetUp replaces the controls
// before each row and the members then point to the new ones.
struct ChangeCase {
    const char* what;
    std::function<void(ViewTest&)> change;
    std::vector<std::string> seen;
};

// Clearing the combo reports nothing, since a new combo has no selection and -1 is its state
// already. Changing the tab reports three things in order: the old page hidden, the new page
// shown, then the selection. A label added to the six items gets index 6.
TEST_F(ViewTest, EveryModelChangeReachesTheObserver) {
    // The notifications that a change raises are the model's; the observer calls never add any.
    const ChangeCase cases[] = {
        {"text", [](ViewTest& t) { t.button->SetText("Load all"); }, {"text:Load"}},
        {"visible", [](ViewTest& t) { t.button->SetVisible(false); }, {"visible:Load"}},
        {"enabled", [](ViewTest& t) { t.button->SetEnabled(false); }, {"enabled:Load"}},
        {"image", [](ViewTest& t) { t.button->SetBkImage("a.png"); }, {"bkimage:Load"}},
        {"height",
         [](ViewTest& t) { t.button->SetAttribute("height", "9"); },
         {"attr:Load:height"}},
        {"password",
         [](ViewTest& t) { t.edit->SetAttribute("password", "true"); },
         {"attr:APN:password"}},
        {"combo", [](ViewTest& t) { t.combo->SelectItem(1); }, {"selection:Protocolmodel"}},
        {"combo cleared", [](ViewTest& t) { t.combo->SelectItem(-1); }, {}},
        {"option", [](ViewTest& t) { t.option->Selected(true); }, {"selection:WorkMode"}},
        {"tab",
         [](ViewTest& t) { t.tabs->SelectItem(1); },
         {"visible:p0", "visible:p1", "selection:switch"}},
        {"append", [](ViewTest& t) { t.log->AppendText("OK"); }, {"append:richedit:OK"}},
        {"add", [](ViewTest& t) { t.box->Add(Named<CLabelUI>("new")); }, {"added:box/new@6"}},
        {"remove", [](ViewTest& t) { t.box->Remove(t.button); }, {"removed:box/Load@0"}},
        {"focus", [](ViewTest& t) { t.edit->SetFocus(); }, {"focus:APN"}},
    };
    for (const ChangeCase& c : cases) {
        // The test framework has called SetUp once already, so this attaches another tree to the
        // same manager. Adding the recorder again is refused as a duplicate, so it does not hear
        // anything twice.
        SetUp();  // a fresh tree for each change
        c.change(*this);
        EXPECT_EQ(observer.Changes(), c.seen) << c.what;
    }
}

// These controls have no manager and so no way to an observer or a notifier. The fixture's own
// tree is untouched, so both of its logs must stay empty.
TEST_F(ViewTest, DetachedControlsTellNobody) {
    CButtonUI loose;
    loose.SetText("x");
    loose.SetVisible(false);
    CComboUI list;
    list.Add(new CListLabelElementUI);
    list.SelectItem(0);
    EXPECT_TRUE(observer.log.empty());
    EXPECT_TRUE(notes.log.empty());
}

TEST_F(ViewTest, FreedControlsAreReportedOnce) {
    box->RemoveAll();
    // The box itself stays in the tree and is not counted. Children of children count too, so
    // removing an item must report everything beneath it.
    EXPECT_EQ(observer.destroyed, 10);  // six items, two combo items, two pages
}

// For an option the click comes before the change of selection. Taking the focus away with a null
// pointer tells the edit that held it. Selecting the same item again still returns true: the
// return value says that the control could be reached, not that something changed.
TEST_F(ViewTest, UserActionsRaiseTheNotifications) {
    EXPECT_TRUE(manager.UserClick(button));
    EXPECT_TRUE(manager.UserSelectItem(combo, 1));
    EXPECT_TRUE(manager.UserSelectItem(combo, 1));  // the same item again: nothing
    EXPECT_TRUE(manager.UserSetFocus(edit));
    EXPECT_TRUE(manager.UserSetFocus(nullptr));
    EXPECT_TRUE(manager.UserClick(option));
    EXPECT_EQ(notes.log, (std::vector<std::string>{"click:Load", "itemselect:Protocolmodel",
                                                   "setfocus:APN", "killfocus:APN",
                                                   "click:WorkMode", "selectchanged:WorkMode"}));
}

TEST_F(ViewTest, UserCannotReachHiddenOrDisabledControls) {
    button->SetEnabled(false);
    EXPECT_FALSE(manager.UserClick(button));
    // The combo itself stays enabled. It is out of the user's reach because its container is not.
    box->SetEnabled(false);
    EXPECT_FALSE(manager.UserSelectItem(combo, 1));
    box->SetEnabled(true);
    box->SetVisible(false);
    EXPECT_FALSE(manager.UserSetFocus(edit));
    EXPECT_FALSE(manager.UserEditText(edit, "x"));
    // With the box enabled and shown again, the next call can fail only because an edit is no
    // button.
    box->SetVisible(true);
    EXPECT_FALSE(manager.UserClick(edit));  // not a button
    CButtonUI stranger;
    EXPECT_FALSE(manager.UserClick(&stranger));  // not in this tree
    EXPECT_FALSE(manager.UserClick(nullptr));
    // Covers all the refused calls at once, and also shows that disabling and hiding raise no
    // notification.
    EXPECT_TRUE(notes.log.empty());
    EXPECT_EQ(combo->GetCurSel(), -1);
}

// The limit counts characters, not bytes. Text within the limit is stored and announced, but not
// sent back to the view. Typing "cmnet.internet" is cut to "cmnet", which is what the edit holds
// already, so the three accepted calls give only two "textchanged" entries.
TEST_F(ViewTest, TypedTextIsStoredCutAndAnnounced) {
    EXPECT_TRUE(manager.UserEditText(edit, "cmnet"));
    EXPECT_EQ(edit->GetText(), "cmnet");
    EXPECT_TRUE(observer.Changes().empty());  // the view shows it already
    EXPECT_TRUE(manager.UserEditText(edit, "cmnet.internet"));
    EXPECT_EQ(edit->GetText(), "cmnet");  // the same after the cut: no change
    // The literal is split because a hex escape takes as many hex digits as follow it, and
    // "abcdef" are all hex digits. The text has seven characters, and the five that remain take
    // seven bytes: three for the first and four for "abcd".
    EXPECT_TRUE(manager.UserEditText(edit,
                                     "\xE4\xB8\xAD"
                                     "abcdef"));
    EXPECT_EQ(edit->GetText(),
              "\xE4\xB8\xAD"
              "abcd");                                                      // five characters
    EXPECT_EQ(observer.Changes(), (std::vector<std::string>{"text:APN"}));  // it was cut
    EXPECT_EQ(notes.log, (std::vector<std::string>{"textchanged:APN", "textchanged:APN"}));
    // Read-only refuses what the user types even though the edit is visible and enabled.
    edit->SetReadOnly(true);
    EXPECT_FALSE(manager.UserEditText(edit, "other"));
    EXPECT_FALSE(manager.UserEditText(button, "other"));
}

// The root is the sender, and a second call for the same tree adds nothing.
TEST_F(ViewTest, WindowInitOnceWhenShown) {
    manager.NotifyWindowShown();
    manager.NotifyWindowShown();
    EXPECT_EQ(notes.log, (std::vector<std::string>{"windowinit:root"}));
}

}  // namespace
