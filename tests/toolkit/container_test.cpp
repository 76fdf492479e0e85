// Containers own their items: adding refuses what would be owned twice or make a loop, and every
// way out (RemoveAll, Remove, a direct delete) frees the item and leaves no stale pointer.
#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;

// A control that counts its destructions.
class Counted : public CLabelUI {
  public:
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }

  private:
    int* deaths_;
};

TEST(Container, ItemsInOrderOfAdding) {
    CVerticalLayoutUI box;
    auto* a = Named<CLabelUI>("a");
    auto* b = Named<CLabelUI>("b");
    auto* c = Named<CLabelUI>("c");
    EXPECT_TRUE(box.Add(a));
    EXPECT_TRUE(box.Add(c));
    EXPECT_TRUE(box.AddAt(b, 1));
    ASSERT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetItemAt(0), a);
    EXPECT_EQ(box.GetItemAt(1), b);
    EXPECT_EQ(box.GetItemAt(2), c);
    EXPECT_EQ(box.GetItemAt(3), nullptr);
    EXPECT_EQ(box.GetItemAt(-1), nullptr);
    EXPECT_EQ(box.GetItemIndex(c), 2);
    EXPECT_EQ(b->GetParent(), &box);
}

TEST(Container, RefusesWhatWouldBeOwnedTwiceOrMakeALoop) {
    CVerticalLayoutUI box;
    auto* inner = new CVerticalLayoutUI;
    ASSERT_TRUE(box.Add(inner));
    CHorizontalLayoutUI other;
    EXPECT_FALSE(box.Add(nullptr));
    EXPECT_FALSE(other.Add(inner));  // already in box
    EXPECT_FALSE(inner->Add(&box));  // box holds inner
    EXPECT_FALSE(inner->Add(inner));
    CLabelUI outOfRange;
    EXPECT_FALSE(box.AddAt(&outOfRange, 5));
    EXPECT_EQ(box.GetCount(), 1);
    EXPECT_EQ(inner->GetParent(), &box);

    CPaintManagerUI manager;
    auto* root = new CVerticalLayoutUI;
    manager.AttachDialog(root);
    EXPECT_FALSE(box.Add(root));  // the manager owns it
}

TEST(Container, EveryWayOutFreesTheItems) {
    int deaths = 0;
    CVerticalLayoutUI box;
    for (int i = 0; i < 4; ++i) box.Add(new Counted(&deaths));
    auto* nested = new CVerticalLayoutUI;
    nested->Add(new Counted(&deaths));
    box.Add(nested);

    EXPECT_TRUE(box.RemoveAt(0));
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(box.Remove(box.GetItemAt(0)));
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(box.RemoveAt(9));
    delete box.GetItemAt(0);  // a direct delete leaves the list
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(box.GetCount(), 2);
    box.RemoveAll();
    EXPECT_EQ(deaths, 5);
    EXPECT_EQ(box.GetCount(), 0);
}

TEST(Container, DestructionFreesTheWholeSubtree) {
    int deaths = 0;
    {
        CPaintManagerUI manager;
        auto* root = new CVerticalLayoutUI;
        auto* row = new CHorizontalLayoutUI;
        row->Add(new Counted(&deaths));
        root->Add(row);
        root->Add(new Counted(&deaths));
        manager.AttachDialog(root);
    }
    EXPECT_EQ(deaths, 2);
}

}  // namespace
