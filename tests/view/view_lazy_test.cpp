// Widgets made as they are first needed: the items of a hidden container get theirs when it is
// first shown, from the model as it is then, and keep them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "tests/view/qt_helpers.h"
#include "tests/view/test_skin.h"
#include "tests/view/view_fixture.h"
#include "toolkit/view/image_file.h"
#include "toolkit/view/qt_ui.h"

namespace {

using viewtest::WaitFor;

// The tab layout starts on page 0, so "second" is hidden as a page, while "hidden group" is hidden
// inside the page that shows. "inner" lies two hidden levels deep, which lets a test show the
// outer level and find the inner one still without widgets.
constexpr const char* kPagesSkin = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="480,320">
  <VerticalLayout name="root">
    <TabLayout name="pages" selectedid="0">
      <VerticalLayout name="first">
        <Edit name="shown edit" height="26" text="here"/>
        <GroupBox name="hidden group" height="80" visible="false" inset="6,22,6,6">
          <Edit name="group edit" height="26"/>
        </GroupBox>
        <Label name="hidden label" height="20" visible="false" text="a leaf"/>
      </VerticalLayout>
      <VerticalLayout name="second">
        <Edit name="later edit" height="26" text="before"/>
        <Combo name="later combo" height="26">
          <ListLabelElement text="one"/><ListLabelElement text="two"/>
        </Combo>
        <VerticalLayout name="inner" height="60" visible="false">
          <Label name="inner label" text="deep"/>
        </VerticalLayout>
      </VerticalLayout>
    </TabLayout>
  </VerticalLayout>
</Window>
)";

class ViewLazyTest : public ::testing::Test, public viewtest::ViewFixture {
  protected:
    void SetUp() override {
        // The skin goes to the folder before Show, so the window is built from it.
        // ASSERT_NO_FATAL_FAILURE is needed because a fatal assertion inside Show returns from
        // Show alone; without it SetUp would go on to search a window that may not be there.
        skin.Write("skin.xml", kPagesSkin);
        ASSERT_NO_FATAL_FAILURE(Show(480, 320));
        pages = window->Find<toolkit::CTabLayoutUI>("pages");
        ASSERT_NE(pages, nullptr);
    }
    void TearDown() override { Close(); }

    // True when the widget exists and its rectangle equals the control's in the model. A missing
    // widget gives false rather than a crash, so this can be polled with WaitFor, and the control
    // is looked up only once the widget is known to exist.
    bool PlacedAsModel(const char* name) const {
        const QWidget* widget = W(name);
        return widget != nullptr && Placed(widget) == ModelRect(window->Find(name));
    }

    // Points into the window's tree and is not owned here, so it must not be used once another
    // tree has been attached.
    toolkit::CTabLayoutUI* pages = nullptr;
};

TEST_F(ViewLazyTest, TheItemsOfHiddenContainersHaveNoWidgetsYet) {
    struct Case {
        const char* name;
        bool hasWidget;
    };
    // What counts is whether the parent is shown, not the control itself: "second" and "hidden
    // group" are hidden but sit in shown containers and have widgets, while their items have none.
    // "inner" is an item of the hidden page, so even its own widget waits.
    const Case cases[] = {
        {"first", true},        {"shown edit", true},   {"hidden label", true},  // a leaf
        {"hidden group", true}, {"group edit", false},  {"second", true},
        {"later edit", false},  {"later combo", false}, {"inner", false},
        {"inner label", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(window->Find(c.name), nullptr);  // the model holds every control
        EXPECT_EQ(W(c.name) != nullptr, c.hasWidget);
    }
    EXPECT_FALSE(W("second")->isVisible());
    EXPECT_FALSE(W("hidden group")->isVisible());
}

TEST_F(ViewLazyTest, APageShownTheFirstTimeShowsTheModelAsItIsThen) {
    // These changes are made while the page has no item widgets to update, so the values checked
    // further down can only have been read from the model when the widgets were made.
    window->Find("later edit")->SetText("after");
    window->Find<toolkit::CComboUI>("later combo")->SelectItem(1, false);
    // Controls made with new are handed to their container, and the test does not free them. Add
    // appends, so "three" becomes item 2 and the selected "two" keeps index 1.
    auto* extra = new toolkit::CListLabelElementUI;
    extra->SetText("three");
    window->Find<toolkit::CComboUI>("later combo")->Add(extra);
    auto* added = new toolkit::CEditUI;
    added->SetName("added edit");
    added->SetFixedHeight(26);
    window->Find<toolkit::CContainerUI>("second")->Add(added);
    window->Find("later edit")->SetEnabled(false);
    EXPECT_EQ(W("added edit"), nullptr);

    ASSERT_TRUE(pages->SelectItem(1));
    // The widgets are looked up straight after SelectItem, without waiting: they and their
    // contents must exist by the time it returns. Just the visibility and the places are polled
    // below, since the layout may follow later.
    auto* edit = qobject_cast<QLineEdit*>(W("later edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "after");
    EXPECT_FALSE(edit->isEnabled());
    auto* combo = qobject_cast<QComboBox*>(W("later combo"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "three");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_NE(W("added edit"), nullptr);
    EXPECT_EQ(W("inner label"), nullptr);  // still inside a hidden layout
    EXPECT_TRUE(WaitFor([this] {
        return W("later edit")->isVisible() && PlacedAsModel("later edit") &&
               PlacedAsModel("later combo") && PlacedAsModel("added edit");
    }));
    // And the user's choices reach the model as anywhere else.
    emit combo->activated(0);
    // Emitting activated by hand leaves the combo's own index as it was, so the model going from 1
    // to 0 shows that the signal itself is carried over.
    EXPECT_EQ(window->Find<toolkit::CComboUI>("later combo")->GetCurSel(), 0);
}

TEST_F(ViewLazyTest, WidgetsOnceMadeStayWhenHiddenAgain) {
    window->Find("hidden group")->SetVisible(true);
    ASSERT_NE(W("group edit"), nullptr);
    // A QPointer turns null when its widget is deleted. A plain pointer could not tell a kept
    // widget from a new one made at the same address.
    const QPointer<QWidget> groupEdit = W("group edit");
    EXPECT_TRUE(WaitFor([this] { return PlacedAsModel("group edit"); }));
    pages->SelectItem(1);
    const QPointer<QWidget> laterEdit = W("later edit");
    pages->SelectItem(0);
    window->Find("hidden group")->SetVisible(false);
    window->Find("hidden group")->SetVisible(true);
    pages->SelectItem(1);
    // Runs what the switches have queued, so that a late replacement of a widget would show in the
    // comparisons.
    QApplication::processEvents();
    EXPECT_EQ(W("group edit"), groupEdit.data());
    EXPECT_EQ(W("later edit"), laterEdit.data());
    // Needed beside the comparisons above, which would also hold if the widget were gone and both
    // sides were null.
    EXPECT_FALSE(groupEdit.isNull());
    EXPECT_FALSE(laterEdit.isNull());
}

TEST_F(ViewLazyTest, ControlsWithoutWidgetsMayBeFocusedRemovedAndFreed) {
    window->Find("later edit")->SetFocus();
    // The focus is kept by the model's manager, so a control can have it without a widget; on the
    // Qt side no widget has the focus then.
    EXPECT_EQ(window->manager.GetFocus(), window->Find("later edit"));
    EXPECT_TRUE(WaitFor([] { return QApplication::focusWidget() == nullptr; }));
    auto* second = window->Find<toolkit::CContainerUI>("second");
    ASSERT_TRUE(second->Remove(window->Find("inner")));
    EXPECT_EQ(window->Find("inner label"), nullptr);
    // Deleting a control directly also takes it out of its container: of the page's three items,
    // "inner" was removed and the combo deleted, which leaves the count of 1 checked below.
    delete window->Find("later combo");
    pages->SelectItem(1);
    EXPECT_NE(W("later edit"), nullptr);
    EXPECT_EQ(second->GetCount(), 1);
    EXPECT_TRUE(WaitFor([this] { return PlacedAsModel("later edit"); }));
    // A whole hidden page goes without ever having been shown.
    pages->SelectItem(0);
    // Attaching a new tree replaces the old one, so "pages" and "second" are not used from here
    // on.
    toolkit::CDialogBuilder builder;
    ASSERT_TRUE(
        window->manager.AttachDialog(builder.Create("skin.xml", nullptr, &window->manager)));
    EXPECT_TRUE(WaitFor([this] { return PlacedAsModel("shown edit"); }));
    // The new tree starts on page 0 again, so its "later edit" is an item of a hidden page and has
    // no widget, although the earlier control of that name had one.
    EXPECT_EQ(W("later edit"), nullptr);
}

TEST(ImageFile, ReadsBuiltInFormatsAndFallsBackOnWrongSuffixes) {
    viewtest::TestSkin skin;
    QImage green(6, 4, QImage::Format_ARGB32);
    green.fill(QColor(0, 160, 0));
    ASSERT_TRUE(green.save(skin.Path("plain.png"), "PNG"));
    // The format is passed to save explicitly, so the file holds PNG data whatever its suffix
    // says. "broken.png" below is the reverse: a fitting suffix on bytes that are no image.
    ASSERT_TRUE(green.save(skin.Path("png inside.bmp"), "PNG"));
    ASSERT_TRUE(green.save(skin.Path("plain.bmp"), "BMP"));
    ASSERT_TRUE(green.save(skin.Path("no suffix"), "PNG"));
    skin.Write("broken.png", "not an image");
    struct Case {
        const char* file;
        bool read;
    };
    const Case cases[] = {
        {"plain.png", true}, {"png inside.bmp", true}, {"plain.bmp", true},
        {"no suffix", true}, {"broken.png", false},    {"missing.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QPixmap image = view::ReadImageFile(skin.Path(c.file));
        // A file that is missing or cannot be decoded gives a null pixmap, which is the sign of
        // failure a caller can test.
        EXPECT_EQ(!image.isNull(), c.read);
        if (c.read) {
            EXPECT_EQ(image.size(), QSize(6, 4));
            // PNG and BMP as saved here keep colours exactly, so the pixel can be compared without
            // a tolerance.
            EXPECT_EQ(image.toImage().pixelColor(2, 2), QColor(0, 160, 0));
        }
    }
}

}  // namespace
