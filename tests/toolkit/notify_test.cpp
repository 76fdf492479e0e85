// Notifications reach every notifier in the order of registration, inside the call that raised
// them; notifiers that come and go during a notification neither crash nor hear it twice.
#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;

// Writes "tag:type:sender" to a log that several notifiers share, which makes the order between
// them visible. The entry is written before the follow-up action runs, so whatever that action
// raises comes later in the log.
class Tagged : public INotifyUI {
  public:
    Tagged(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}
    void Notify(TNotifyUI& msg) override {
        log_.push_back(tag_ + ":" + msg.sType + ":" + msg.pSender->GetName());
        // Calling an empty std::function throws, and most of the notifiers here have no action.
        if (then) then();
    }
    std::function<void()> then;

  private:
    std::string tag_;
    std::vector<std::string>& log_;
};

class NotifyTest : public ::testing::Test {
  protected:
    // The button itself is the root of the tree, which is enough for a sender with a name.
    void SetUp() override {
        button = Named<CButtonUI>("Load");
        manager.AttachDialog(button);
    }
    CPaintManagerUI manager;
    CButtonUI* button = nullptr;
    std::vector<std::string> log;
};

// Registered as 2, 1, 3 so that the order of registration differs from the order of construction.
// The refused second registration of 1 must neither move it nor make it hear twice.
TEST_F(NotifyTest, EveryNotifierInOrderOfRegistration) {
    Tagged first("1", log), second("2", log), third("3", log);
    EXPECT_TRUE(manager.AddNotifier(&second));
    EXPECT_TRUE(manager.AddNotifier(&first));
    EXPECT_TRUE(manager.AddNotifier(&third));
    EXPECT_FALSE(manager.AddNotifier(&first));  // once only
    EXPECT_FALSE(manager.AddNotifier(nullptr));
    manager.SendNotify(button, "click", 7, 9);
    EXPECT_EQ(log, (std::vector<std::string>{"2:click:Load", "1:click:Load", "3:click:Load"}));
}

TEST_F(NotifyTest, RecordCarriesTypeSenderAndParameters) {
    toolkit_test::NotifyRecorder recorder;
    manager.AddNotifier(&recorder);
    manager.SendNotify(button, "itemselect", 3, -1);
    EXPECT_EQ(recorder.last.sType, "itemselect");
    EXPECT_EQ(recorder.last.pSender, button);
    // The 3u keeps the comparison between unsigned values, while the next line shows that a
    // negative lParam arrives with its sign.
    EXPECT_EQ(recorder.last.wParam, 3u);
    EXPECT_EQ(recorder.last.lParam, -1);
}

TEST_F(NotifyTest, RemovedNotifierHearsNoMore) {
    Tagged first("1", log), second("2", log);
    manager.AddNotifier(&first);
    manager.AddNotifier(&second);
    EXPECT_TRUE(manager.RemoveNotifier(&first));
    EXPECT_FALSE(manager.RemoveNotifier(&first));
    manager.SendNotify(button, "click");
    EXPECT_EQ(log, (std::vector<std::string>{"2:click:Load"}));
}

TEST_F(NotifyTest, ChangesDuringANotification) {
    Tagged first("1", log), second("2", log), late("late", log);
    // Runs while the manager is still delivering "click", and even removes the notifier that is
    // being called. That notifier is only unregistered, not destroyed, so its function may run to
    // the end. When "killfocus" is sent, only the late one is registered.
    first.then = [&] {
        manager.RemoveNotifier(&second);  // not called for this one any more
        manager.AddNotifier(&late);       // hears the next one only
        manager.RemoveNotifier(&first);
    };
    manager.AddNotifier(&first);
    manager.AddNotifier(&second);
    manager.SendNotify(button, "click");
    manager.SendNotify(button, "killfocus");
    EXPECT_EQ(log, (std::vector<std::string>{"1:click:Load", "late:killfocus:Load"}));
}

TEST_F(NotifyTest, NestedNotificationsAreDeliveredInside) {
    Tagged outer("o", log);
    bool nested = false;
    outer.then = [&] {
        // The inner notification comes back to this same function. Without the flag it would send
        // another one each time and never end.
        if (nested) return;
        nested = true;
        manager.SendNotify(button, "itemselect");
    };
    manager.AddNotifier(&outer);
    manager.SendNotify(button, "click");
    EXPECT_EQ(log, (std::vector<std::string>{"o:click:Load", "o:itemselect:Load"}));
}

}  // namespace
