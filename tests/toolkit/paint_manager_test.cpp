// The manager: folders, the name index kept in step with the tree, the focus, and the root.
#include <gtest/gtest.h>

#include <filesystem>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::NotifyRecorder;

// The resource path is static and shared by every manager in the program, so the test saves it
// first and puts it back at the end. The checks are all EXPECT, which lets a failing run reach the
// restoring line too.
TEST(ResourcePath, TrailingSlashIsAdded) {
    const std::string previous = CPaintManagerUI::GetResourcePath();
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/k7/skin/ConifgENRes", "/opt/k7/skin/ConifgENRes/"},
        {"/opt/k7/skin/ConifgRes/", "/opt/k7/skin/ConifgRes/"},
        {"my skins", "my skins/"},
        {"", ""},  // stays the current folder, not the file system's root
    };
    for (const auto& [given, stored] : cases) {
        CPaintManagerUI::SetResourcePath(given);
        EXPECT_EQ(CPaintManagerUI::GetResourcePath(), stored);
    }
    CPaintManagerUI::SetResourcePath("/skins");
    // A relative name is joined to the stored folder, which works without adding a slash because
    // the path already ends in one. An absolute name is left as it is.
    EXPECT_EQ(CPaintManagerUI::ResourceFile("skin.xml"), "/skins/skin.xml");
    EXPECT_EQ(CPaintManagerUI::ResourceFile("/abs/a.xml"), "/abs/a.xml");
    CPaintManagerUI::SetResourcePath(previous);
}

TEST(InstancePath, IsTheFolderOfTheRunningProgramWithItsSlash) {
    // This test program was built into the program folder; not the current or the skin folder.
    const std::string previous = CPaintManagerUI::GetResourcePath();
    // Another skin folder is set during the call, so an instance path that merely followed the
    // resource path would be noticed.
    CPaintManagerUI::SetResourcePath("/skins");
    const std::string path = CPaintManagerUI::GetInstancePath();
    CPaintManagerUI::SetResourcePath(previous);
    // The build folder is made canonical because it may be reached through symbolic links, and the
    // two strings have to match exactly. The closing slash is part of the result, which lets the
    // next line append a file name directly.
    EXPECT_EQ(path, std::filesystem::canonical(K7_PROGRAM_DIR).string() + "/");
    EXPECT_TRUE(std::filesystem::is_regular_file(path + "toolkit_tests"));
}

// The tree is root with "Open" and row, and row with "Server's Ip". The two pointers lead into the
// tree the manager holds, so a test that replaces the tree must not use them afterwards.
class NameIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = Named<CVerticalLayoutUI>("root");
        root->Add(Named<CButtonUI>("Open"));
        row = Named<CHorizontalLayoutUI>("row");
        row->Add(Named<CEditUI>("Server's Ip"));
        root->Add(row);
        manager.AttachDialog(root);
    }
    CPaintManagerUI manager;
    CVerticalLayoutUI* root = nullptr;
    CHorizontalLayoutUI* row = nullptr;
};

TEST_F(NameIndexTest, FindsAttachedControlsByExactName) {
    EXPECT_EQ(manager.FindControl("Open")->GetClass(), "ButtonUI");
    EXPECT_NE(manager.FindControl("Server's Ip"), nullptr);
    EXPECT_EQ(manager.FindControl("open"), nullptr);  // case counts
    EXPECT_EQ(manager.FindControl("Server"), nullptr);
    EXPECT_EQ(manager.FindControl(""), nullptr);
    // The same name is asked for twice with different types, so only the kind of control decides
    // between null and a result.
    EXPECT_EQ(manager.FindControlAs<CComboUI>("Open"), nullptr);  // wrong kind
    EXPECT_NE(manager.FindControlAs<CButtonUI>("Open"), nullptr);
}

TEST_F(NameIndexTest, FollowsAddingRenamingAndRemoving) {
    auto* page = Named<CVerticalLayoutUI>("page");
    // The page is filled before it is attached, so adding it to the row must enter its whole
    // subtree in the index, not just the page.
    page->Add(Named<CComboUI>("SerialPort"));
    EXPECT_EQ(manager.FindControl("SerialPort"), nullptr);  // not in the tree yet
    row->Add(page);
    EXPECT_NE(manager.FindControl("SerialPort"), nullptr);

    // Renaming an attached control has to drop the old name as well as enter the new one.
    manager.FindControl("Open")->SetName("Close");
    EXPECT_EQ(manager.FindControl("Open"), nullptr);
    EXPECT_NE(manager.FindControl("Close"), nullptr);

    // Removal takes the names of the whole subtree out. The page pointer is not used after this.
    row->Remove(page);
    EXPECT_EQ(manager.FindControl("SerialPort"), nullptr);
    // Here no container call is involved, so the control's own end must clear its entry; otherwise
    // the next lookup would return a dangling pointer.
    delete manager.FindControl("Close");  // a direct delete too
    EXPECT_EQ(manager.FindControl("Close"), nullptr);
    row->RemoveAll();
    EXPECT_EQ(manager.FindControl("Server's Ip"), nullptr);
    // RemoveAll empties the row but leaves the row itself in the tree and in the index.
    EXPECT_EQ(manager.FindControl("row"), row);
}

// The index has to remember later holders of a name too: while the first is attached it wins, and
// once it is removed the second must be found without being added again.
TEST_F(NameIndexTest, RepeatedNameFindsTheFirstAttached) {
    auto* second = Named<CLabelUI>("Open");
    root->Add(second);
    CControlUI* first = manager.FindControl("Open");
    EXPECT_NE(first, second);
    root->Remove(first);
    EXPECT_EQ(manager.FindControl("Open"), second);
}

TEST_F(NameIndexTest, NewRootReplacesTheOldTree) {
    auto* other = Named<CLabelUI>("other");
    EXPECT_TRUE(manager.AttachDialog(other));
    EXPECT_EQ(manager.FindControl("Open"), nullptr);
    EXPECT_EQ(manager.FindControl("other"), other);
    // Attaching null is accepted and leaves the manager with no root and no names.
    EXPECT_TRUE(manager.AttachDialog(nullptr));
    EXPECT_EQ(manager.FindControl("other"), nullptr);
    EXPECT_EQ(manager.GetRoot(), nullptr);
}

// The inner control already belongs to the holder, which is a local and ends with the test. The
// refusal must leave the current tree as it was.
TEST_F(NameIndexTest, RootInAContainerIsRefused) {
    CVerticalLayoutUI holder;
    auto* inner = Named<CLabelUI>("inner");
    holder.Add(inner);
    EXPECT_FALSE(manager.AttachDialog(inner));
    EXPECT_EQ(manager.GetRoot(), root);
}

// The second SetFocus tells the old holder before the new one, and repeating it for the current
// holder sends nothing, so three calls give three notes. The first call has no old holder to tell.
TEST_F(NameIndexTest, FocusMovesWithNotifications) {
    NotifyRecorder notes;
    manager.AddNotifier(&notes);
    CControlUI* edit = manager.FindControl("Server's Ip");
    CControlUI* open = manager.FindControl("Open");
    edit->SetFocus();
    open->SetFocus();
    open->SetFocus();
    EXPECT_EQ(notes.log, (std::vector<std::string>{"setfocus:Server's Ip", "killfocus:Server's Ip",
                                                   "setfocus:Open"}));
    row->SetVisible(true);
    // "Open" itself is not touched; hiding its ancestor is enough to take the focus away, and it
    // still gets its killfocus.
    root->SetVisible(false);  // hiding takes the focus away
    EXPECT_EQ(manager.GetFocus(), nullptr);
    EXPECT_EQ(notes.log.back(), "killfocus:Open");
}

// The holder goes together with its siblings through the parent, not by a call on itself, and the
// manager must not be left pointing at it.
TEST_F(NameIndexTest, FreedFocusHolderLeavesNoFocus) {
    manager.FindControl("Server's Ip")->SetFocus();
    row->RemoveAll();
    EXPECT_EQ(manager.GetFocus(), nullptr);
}

// The quit is posted before the loop starts, so the loop finds it waiting and returns its code
// without needing another event.
TEST(MessageLoop, RunsUntilQuitAndGivesItsExitCode) {
    platform::PostQuitMessage(3);
    EXPECT_EQ(CPaintManagerUI::MessageLoop(), 3);
}

}  // namespace
