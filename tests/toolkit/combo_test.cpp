// The drop-down's selection rules, which the fill of the controls and the visibility rules
// depend on: -1 clears without notifying, past the last takes the last, the current index does
// nothing, and a change is announced before SelectItem returns.
#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::NotifyRecorder;

class ComboTest : public ::testing::Test {
  protected:
    // The notifier is added last, so the log starts with what the test itself does. The manager
    // owns root, and through it the combo and its items.
    void SetUp() override {
        auto* root = Named<CVerticalLayoutUI>("root");
        combo = Named<CComboUI>("LORA Rate");
        for (const char* text : {"A", "B", "C"}) {
            auto* item = new CListLabelElementUI;
            item->SetText(text);
            combo->Add(item);
        }
        root->Add(combo);
        manager.AttachDialog(root);
        manager.AddNotifier(&notes);
    }
    CPaintManagerUI manager;
    NotifyRecorder notes;
    CComboUI* combo = nullptr;
};

// One step of the table: the index selected first, the index then asked for, the index expected,
// and whether that second call may notify.
struct SelectCase {
    int before;
    int request;
    int after;
    bool notified;
};

TEST_F(ComboTest, SelectionRules) {
    const SelectCase cases[] = {
        {-1, 0, 0, true},    {-1, 2, 2, true},   {0, 1, 1, true},
        {1, 1, 1, false},                                          // the current index
        {1, -1, -1, false},                                        // cleared without notification
        {-1, -1, -1, false}, {2, -9, -1, false}, {0, 3, 2, true},  // past the last: the last
        {0, 99, 2, true},    {2, 99, 2, false},                    // the last already: nothing
    };
    for (const SelectCase& c : cases) {
        // Brings the combo into the starting state, which may itself notify; the log is cleared
        // next so that only the tested call counts.
        combo->SelectItem(c.before);
        notes.log.clear();
        combo->SelectItem(c.request);
        EXPECT_EQ(combo->GetCurSel(), c.after) << c.before << " -> " << c.request;
        // The text follows the selection and is empty when nothing is selected.
        EXPECT_EQ(combo->GetText(), c.after < 0 ? "" : combo->GetItemAt(c.after)->GetText());
        EXPECT_EQ(notes.log.size(), c.notified ? 1u : 0u) << c.before << " -> " << c.request;
        if (c.notified) {
            EXPECT_EQ(notes.log[0], "itemselect:LORA Rate");
            // wParam carries the index really taken and lParam the one before: from 0, a request
            // for 99 gives 2 and 0.
            EXPECT_EQ(notes.last.wParam, static_cast<WPARAM>(c.after));
            EXPECT_EQ(notes.last.lParam, c.before);
        }
    }
}

TEST_F(ComboTest, ItemSelectArrivesBeforeTheCallReturnsWithTheNewState) {
    // Neither an index nor the -1 for no selection, so the check below also proves that the
    // callback ran.
    int seenSelection = -2;
    std::string seenText;
    notes.onNotify = [&](TNotifyUI& msg) {
        seenSelection = static_cast<CComboUI*>(msg.pSender)->GetCurSel();
        seenText = msg.pSender->GetText();
    };
    combo->SelectItem(1);
    EXPECT_EQ(seenSelection, 1);
    EXPECT_EQ(seenText, "B");
}

TEST_F(ComboTest, TakingTheFocusComesBeforeTheNotification) {
    // The second argument asks for the focus, which must be announced ahead of the selection.
    combo->SelectItem(0, true);
    EXPECT_EQ(notes.log, (std::vector<std::string>{"setfocus:LORA Rate", "itemselect:LORA Rate"}));
    EXPECT_TRUE(combo->IsFocused());
}

TEST_F(ComboTest, EmptyListSelectsNothing) {
    combo->RemoveAll();
    // The rule that an index past the end takes the last item must not produce one here: there is
    // no last item, so the call fails.
    EXPECT_FALSE(combo->SelectItem(0));
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->GetText(), "");
    EXPECT_TRUE(notes.log.empty());
}

TEST_F(ComboTest, RemovingItemsKeepsOrClearsTheSelection) {
    combo->SelectItem(2);
    notes.log.clear();
    // Item 0 goes, so the selected C moves from index 2 to 1 while staying selected.
    combo->RemoveAt(0);  // the selected item moves up
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetText(), "C");
    combo->RemoveAt(1);  // the selected item itself
    EXPECT_EQ(combo->GetCurSel(), -1);
    combo->SelectItem(0);
    combo->RemoveAll();  // the port list being refilled
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->GetText(), "");
    auto* item = new CListLabelElementUI;
    item->SetText("COM3");
    combo->Add(item);
    // Filling the list again does not select anything by itself; the caller has to do that.
    EXPECT_EQ(combo->GetCurSel(), -1);
    // The one entry comes from SelectItem(0); neither the removals nor the refill notified.
    EXPECT_EQ(notes.log, (std::vector<std::string>{"itemselect:LORA Rate"}));
}

// Wherever an item goes in, the selection stays on the item that was chosen: one inserted at the
// selected index or before it moves that item down, one after it leaves it in place.
TEST_F(ComboTest, InsertingAnItemKeepsTheSameItemSelected) {
    struct Row {
        int at;     // where the new item goes; "B" (index 1) is selected
        int after;  // where "B" is then
    };
    for (const Row row : {Row{0, 2}, Row{1, 2}, Row{2, 1}, Row{3, 1}}) {
        SCOPED_TRACE("inserted at " + std::to_string(row.at));
        combo->RemoveAll();
        for (const char* text : {"A", "B", "C"}) {
            auto* item = new CListLabelElementUI;
            item->SetText(text);
            combo->Add(item);
        }
        combo->SelectItem(1);
        notes.log.clear();
        auto* item = new CListLabelElementUI;
        item->SetText("new");
        ASSERT_TRUE(combo->AddAt(item, row.at));
        EXPECT_EQ(combo->GetCurSel(), row.after);
        EXPECT_EQ(combo->GetText(), "B");
        EXPECT_TRUE(static_cast<CListLabelElementUI*>(combo->GetItemAt(row.after))->IsSelected());
        EXPECT_FALSE(item->IsSelected());
        EXPECT_TRUE(notes.log.empty());  // the choice did not change
    }
}

TEST_F(ComboTest, ItemTextChangesTheComboText) {
    combo->SelectItem(0);
    // The combo shows the new text without being selected again.
    combo->GetItemAt(0)->SetText("AUTO");
    EXPECT_EQ(combo->GetText(), "AUTO");
}

}  // namespace
