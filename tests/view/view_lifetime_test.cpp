// The view while the window and its tree come and go, and while boxes run for other threads.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <atomic>
#include <thread>

#include "tests/view/view_fixture.h"

namespace {

using viewtest::VisibleWindow;
using viewtest::VisibleWindowCount;
using viewtest::WaitFor;

class ViewLifetimeTest : public ::testing::Test, protected viewtest::ViewFixture {
  protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

TEST_F(ViewLifetimeTest, AButtonThatRemovesItselfWhenClickedIsDroppedSafely) {
    window->onNotify = [](toolkit::TNotifyUI& msg) {
        if (msg.sType == "click") msg.pSender->GetParent()->Remove(msg.pSender);
    };
    QPointer<QWidget> button = W("okbtn");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(window->Find("okbtn"), nullptr);
    EXPECT_TRUE(WaitFor([&] { return button.isNull(); }));
    // The rest of the column closes up over the gap.
    EXPECT_TRUE(WaitFor([this] { return Placed(W("note")) == ModelRect(window->Find("note")); }));
}

TEST_F(ViewLifetimeTest, ANewTreeReplacesTheOldWidgets) {
    QPointer<QWidget> oldLabel = W("portlabel");
    toolkit::CDialogBuilder builder;
    ASSERT_TRUE(
        window->manager.AttachDialog(builder.Create("skin.xml", nullptr, &window->manager)));
    EXPECT_TRUE(WaitFor([&] { return oldLabel.isNull(); }));
    ASSERT_NE(W("portlabel"), nullptr);
    EXPECT_TRUE(WaitFor([this] { return Settled(); }));
    window->manager.AttachDialog(nullptr);
    EXPECT_TRUE(WaitFor([this] { return view->findChildren<QPushButton*>().isEmpty(); }));
}

TEST_F(ViewLifetimeTest, TheWindowObjectMayGoBeforeTheView) {
    window.reset();  // the manager frees the tree, then the window tells the view it is gone
    EXPECT_FALSE(view->isVisible());
    view->close();  // nothing left to ask
    view.reset();
}

TEST_F(ViewLifetimeTest, TheWindowObjectMayGoBeforeTheViewWhenNoTreeIsAttached) {
    // As with a missing skin: the manager goes with no tree, and the view must not reach it.
    window->manager.AttachDialog(nullptr);
    window.reset();
    EXPECT_FALSE(view->isVisible());
    view->close();
    view.reset();
}

TEST_F(ViewLifetimeTest, AWindowDestroyedByWmCloseHidesTheView) {
    window->SendMessage(platform::WM_CLOSE);
    EXPECT_TRUE(window->destroyed);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(ViewLifetimeTest, ABoxAskedByAnotherThreadSitsOnTheWindowWhileTheUiGoesOn) {
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        platform::ShowMessageBox(window->GetHWND(), "IpNotice", "K7m24",
                                 platform::BoxIcon::Information);
        returned = true;
    });
    ASSERT_TRUE(WaitFor([] { return VisibleWindow<QMessageBox>() != nullptr; }));
    QMessageBox* box = VisibleWindow<QMessageBox>();
    EXPECT_EQ(box->parentWidget(), view.get());
    EXPECT_EQ(box->windowTitle(), "K7m24");
    // Messages from a third thread are served while the asker waits.
    platform::LRESULT served = 0;
    std::thread other([&] { served = window->SendMessage(viewtest::TestWindow::kAppendLog); });
    EXPECT_TRUE(
        WaitFor([&] { return As<QPlainTextEdit>("richedit")->toPlainText() == "served\n"; }));
    other.join();
    EXPECT_EQ(served, 77);
    EXPECT_FALSE(returned);
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
    worker.join();
}

TEST_F(ViewLifetimeTest, ABoxOfAThreadThatGivesUpCloses) {
    platform::Event stop;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        platform::ShowMessageBox(nullptr, "OpenError", "", platform::BoxIcon::Error, &stop);
        returned = true;
    });
    ASSERT_TRUE(WaitFor([] { return VisibleWindow<QMessageBox>() != nullptr; }));
    stop.Set();
    EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(WaitFor([] { return VisibleWindowCount<QMessageBox>() == 0; }));
}

}  // namespace
