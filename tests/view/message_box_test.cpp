// The real message boxes: what they show, and how the UI thread shows them for other threads.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <atomic>
#include <thread>

#include "tests/view/qt_helpers.h"
#include "toolkit/view/qt_message_boxes.h"

namespace {

using viewtest::VisibleWindow;
using viewtest::VisibleWindowCount;
using viewtest::WaitFor;
using viewtest::WhenShown;

// Shows real QMessageBox windows through the message box service, from the UI thread and from
// other threads, and checks their content and how they end. Show blocks its caller until the box
// is gone, so a UI-thread test registers its action with WhenShown first, and that action runs
// inside the box's own loop. When another thread asks, the test's thread must serve Qt events
// through WaitFor, or no box appears. A box can end by a click, a give-up event, CloseAll on the
// runner or a quit message.
class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::SetLoopDriver(&driver); }
    void TearDown() override {
        // Open boxes are closed while the driver is still installed.
        runner.CloseAll();
        platform::SetLoopDriver(nullptr);
    }

    // The click ends the box's modal loop, so this has to run while the box is open.
    static void ClickOk(QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }

    view::QtLoopDriver driver;
    // The declaration order matters: the runner is built from the driver, and the service from the
    // runner and the owners, so each must exist before the next.
    view::ModalRunner runner{driver};
    view::OwnerWindows owners;
    view::QtMessageBoxService boxes{runner, owners};
};

TEST_F(MessageBoxTest, ShowsTextCaptionIconAndOneOkButton) {
    struct Case {
        platform::BoxIcon icon;
        QMessageBox::Icon shown;
    };
    const Case cases[] = {
        {platform::BoxIcon::Error, QMessageBox::Critical},
        {platform::BoxIcon::Information, QMessageBox::Information},
        {platform::BoxIcon::Warning, QMessageBox::Warning},
        {platform::BoxIcon::None, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.icon));
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<QAbstractButton*> buttons;
        // Registered before Show, which does not return until the box is closed. The values are
        // copied out here because the box is no longer visible afterwards.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            buttons = box->buttons();
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            ClickOk(box);
        });
        // Text from the system may look like markup; it is shown as it is.
        const std::string message = "WARNING:  <b>SetCommState()</b> Failed\nPort: 3\n";
        // The request holds the owner handle, text, caption and icon. The second argument is the
        // give-up event; with null the box waits for the click.
        boxes.Show({nullptr, message, "Application Error", c.icon}, nullptr);
        EXPECT_EQ(text.toStdString(), message);
        EXPECT_EQ(caption, "Application Error");
        EXPECT_EQ(icon, c.shown);
        EXPECT_EQ(buttons.size(), 1);
        EXPECT_EQ(VisibleWindowCount<QMessageBox>(), 0);
    }
}

TEST_F(MessageBoxTest, ChineseTextIsShownUnchanged) {
    QString text;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        ClickOk(box);
    });
    boxes.Show({nullptr, "服务器地址不能有空格", "K7m24", platform::BoxIcon::None}, nullptr);
    // The literal's bytes are read as UTF-8, so a box that decoded them in another way would show
    // a different string.
    EXPECT_EQ(text, QString::fromUtf8("服务器地址不能有空格"));
}

TEST_F(MessageBoxTest, SitsOnItsOwnerWindow) {
    QWidget owner;
    struct Handler : platform::MessageHandler {
        platform::LRESULT HandleMessage(platform::UINT, platform::WPARAM,
                                        platform::LPARAM) override {
            return 0;
        }
    } handler;
    platform::HWND hwnd = platform::CreateWindowHandle(&handler);
    // Ties the widget to the handle, so a request naming hwnd gets owner as the box's parent. The
    // entry is removed below, before owner goes out of scope.
    owners.Add(&owner, [hwnd] { return hwnd; });
    QWidget* parent = nullptr;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        parent = box->parentWidget();
        ClickOk(box);
    });
    boxes.Show({hwnd, "text", "K7m24", platform::BoxIcon::None}, nullptr);
    EXPECT_EQ(parent, &owner);
    owners.Remove(&owner);
    platform::DestroyWindowHandle(hwnd);
}

TEST_F(MessageBoxTest, BoxAskedOnAnotherThreadIsShownByTheUiThreadWhileTheAskerWaits) {
    std::atomic<bool> returned{false};
    std::thread asker([&] {
        boxes.Show({nullptr, "OpenError", "", platform::BoxIcon::Error}, nullptr);
        returned = true;
    });
    // The box appears only if this thread serves events, since the request comes from the asker's
    // thread.
    ASSERT_TRUE(WaitFor([] { return VisibleWindow<QMessageBox>() != nullptr; }));
    QMessageBox* box = VisibleWindow<QMessageBox>();
    // Qt widgets belong on the GUI thread, so the box must have been created here and not by the
    // asker.
    EXPECT_EQ(box->thread(), QThread::currentThread());
    EXPECT_EQ(box->text(), "OpenError");
    // The asker stays blocked while the box is open.
    EXPECT_FALSE(returned);
    ClickOk(box);
    // Waits by serving events before joining, so this thread can finish closing the box while the
    // asker is being released.
    EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
    asker.join();
}

TEST_F(MessageBoxTest, AskerOnAnotherThreadGivesUpAndTheBoxCloses) {
    platform::Event giveUp;
    std::atomic<bool> returned{false};
    std::thread asker([&] {
        boxes.Show({nullptr, "WaitCommEvent()", "Application Error", platform::BoxIcon::Error},
                   &giveUp);
        returned = true;
    });
    ASSERT_TRUE(WaitFor([] { return VisibleWindow<QMessageBox>() != nullptr; }));
    giveUp.Set();
    EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
    asker.join();
    // Waited for separately, because the asker may return before the UI thread has taken the box
    // down.
    EXPECT_TRUE(WaitFor([] { return VisibleWindowCount<QMessageBox>() == 0; }));
}

TEST_F(MessageBoxTest, BoxOnTheUiThreadClosesWhenAnotherThreadSetsTheGiveUpEvent) {
    platform::Event giveUp;
    std::thread setter;
    // The action leaves the box open, so it is the event that ends Show. The thread starts only
    // once the box is visible, which covers an event set in mid-loop rather than beforehand.
    WhenShown<QMessageBox>([&](QMessageBox*) { setter = std::thread([&] { giveUp.Set(); }); });
    boxes.Show({nullptr, "text", "K7m24", platform::BoxIcon::None}, &giveUp);
    setter.join();
    EXPECT_EQ(VisibleWindowCount<QMessageBox>(), 0);
}

TEST_F(MessageBoxTest, GiveUpSetBeforehandShowsNoBox) {
    platform::Event giveUp;
    giveUp.Set();
    boxes.Show({nullptr, "text", "K7m24", platform::BoxIcon::None}, &giveUp);
    // The join keeps the UI thread from serving events meanwhile, so this call can return only if
    // it does not wait for the UI thread.
    std::thread([&] {
        boxes.Show({nullptr, "text", "", platform::BoxIcon::None}, &giveUp);
    }).join();
    // A request that went out would be served by these passes.
    QCoreApplication::processEvents();
    // The second pass covers work that the first one may have queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(VisibleWindowCount<QMessageBox>(), 0);
}

TEST_F(MessageBoxTest, ClosingAllReleasesAnAskerWithoutGiveUpEvent) {
    std::atomic<int> returned{0};
    std::thread asker([&] {
        boxes.Show({nullptr, "text", "", platform::BoxIcon::None}, nullptr);
        ++returned;
        // Once closed, later requests return at once instead of waiting for a UI that is gone.
        boxes.Show({nullptr, "later", "", platform::BoxIcon::None}, nullptr);
        ++returned;
    });
    ASSERT_TRUE(WaitFor([] { return VisibleWindow<QMessageBox>() != nullptr; }));
    // The runner stays closed after this, which is why the asker's second Show returns too and the
    // count reaches 2. TearDown calls it again, so a repeated call must be harmless.
    runner.CloseAll();
    EXPECT_TRUE(WaitFor([&] { return returned == 2; }));
    asker.join();
    EXPECT_EQ(VisibleWindowCount<QMessageBox>(), 0);
}

TEST_F(MessageBoxTest, QuitWhileABoxIsOpenClosesItAndEndsTheLoop) {
    // Shows the box from inside a message handler, so the box's loop runs nested in
    // RunMessageLoop.
    struct Handler : platform::MessageHandler {
        view::QtMessageBoxService* boxes = nullptr;
        bool returned = false;
        platform::LRESULT HandleMessage(platform::UINT, platform::WPARAM,
                                        platform::LPARAM) override {
            boxes->Show({nullptr, "text", "", platform::BoxIcon::None}, nullptr);
            returned = true;
            return 0;
        }
    } handler;
    handler.boxes = &boxes;
    platform::HWND hwnd = platform::CreateWindowHandle(&handler);
    platform::PostMessage(hwnd, platform::WM_USER, 0, 0);
    // The quit arrives in the box's loop. It must close the box, let the handler return and still
    // reach the outer loop, which then gives 4.
    WhenShown<QMessageBox>([](QMessageBox*) { platform::PostQuitMessage(4); });
    EXPECT_EQ(platform::RunMessageLoop(), 4);
    EXPECT_TRUE(handler.returned);
    EXPECT_EQ(VisibleWindowCount<QMessageBox>(), 0);
    platform::DestroyWindowHandle(hwnd);
}

}  // namespace
