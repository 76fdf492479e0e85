// The window draws the skin: a fitting widget per control, where the layout puts it, with the
// skin's texts, fonts, colours and images; model changes reach the widgets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>

#include "tests/view/view_fixture.h"

namespace {

using viewtest::WaitFor;

// The names, texts, sizes and colours expected in these tests are those of the skin that Open
// shows, so a change to that skin has to be followed here.
class ViewTest : public ::testing::Test, public viewtest::ViewFixture {
  protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

TEST_F(ViewTest, EachControlHasAFittingWidgetWhereTheLayoutPutsIt) {
    struct Case {
        const char* name;
        const char* qtClass;
        QString accessibleName;
    };
    const Case cases[] = {
        {"root", "QWidget", "root"},
        {"title", "QLabel", QString::fromUtf8("K7m24 配置工具")},
        {"closebtn", "QPushButton", "X"},
        {"portlabel", "QLabel", "Port"},
        {"SerialPort", "QComboBox", "SerialPort"},
        {"Server's Ip", "QLineEdit", "Server address"},
        {"password", "QLineEdit", "password"},
        {"modes", "QGroupBox", "Work mode"},
        {"opt1", "QPushButton", "TCP"},
        {"okbtn", "QPushButton", "OK"},
        {"note", "QLabel", "line one\nline two"},
        {"page0", "QLabel", "first page"},
        {"richedit", "QPlainTextEdit", "richedit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const toolkit::CControlUI* control = window->Find(c.name);
        ASSERT_NE(control, nullptr);
        QWidget* widget = view->WidgetOf(control);
        ASSERT_NE(widget, nullptr);
        // inherits also accepts subclasses, so the view may use classes of its own derived from
        // the Qt ones named in the table.
        EXPECT_TRUE(widget->inherits(c.qtClass));
        EXPECT_EQ(Placed(widget), ModelRect(control));
        EXPECT_TRUE(widget->isVisible());
        // The control's name from the skin is kept twice, as object name and as accessible
        // description, whatever the accessible name says.
        EXPECT_EQ(widget->objectName().toStdString(), c.name);
        EXPECT_EQ(widget->accessibleDescription().toStdString(), c.name);
        EXPECT_EQ(widget->accessibleName(), c.accessibleName);
    }
}

TEST_F(ViewTest, WidgetsShowTheSkinsSettings) {
    EXPECT_EQ(As<QLineEdit>("password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(As<QLineEdit>("Server's Ip")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(As<QLineEdit>("Server's Ip")->text(), "10.0.0.1");
    auto* ports = As<QComboBox>("SerialPort");
    ASSERT_EQ(ports->count(), 3);
    EXPECT_EQ(ports->itemText(0), "COM1");
    EXPECT_EQ(ports->itemText(2), "COM3");
    // Index 1 is COM2, the selection from which the drop-down cases of ModelChangeTest start.
    EXPECT_EQ(ports->currentIndex(), 1);
    // An option is shown as a checkable push button and a plain button as one that cannot be
    // checked, so the widget class alone does not tell them apart.
    EXPECT_TRUE(As<QPushButton>("opt1")->isCheckable());
    EXPECT_TRUE(As<QPushButton>("opt1")->isChecked());
    EXPECT_FALSE(As<QPushButton>("opt2")->isChecked());
    EXPECT_FALSE(As<QPushButton>("okbtn")->isCheckable());
    EXPECT_EQ(As<QGroupBox>("modes")->title(), "Work mode");
    EXPECT_TRUE(As<QLabel>("note")->wordWrap());
    EXPECT_FALSE(As<QLabel>("portlabel")->wordWrap());
    EXPECT_TRUE(As<QPlainTextEdit>("richedit")->isReadOnly());
    // Hidden in the skin: the restore button and the page not selected.
    EXPECT_FALSE(W("restorebtn")->isVisible());
    EXPECT_FALSE(W("page1")->isVisible());
    // Fonts: the window's default, and font 1 on the title.
    EXPECT_EQ(W("portlabel")->font().pixelSize(), 13);
    EXPECT_EQ(W("title")->font().pixelSize(), 16);
    EXPECT_TRUE(W("title")->font().bold());
    EXPECT_EQ(W("title")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    // Chinese texts have their glyphs (the set-up installs a CJK font).
    const QFontMetrics metrics(W("title")->font());
    // The text is walked by whole code points, which is what inFontUcs4 takes; going by QChar
    // would split characters outside the basic plane into two halves. A failure prints the code in
    // hexadecimal.
    for (const char32_t c : As<QLabel>("title")->text().toStdU32String()) {
        EXPECT_TRUE(metrics.inFontUcs4(c)) << std::hex << unsigned(c);
    }
}

TEST_F(ViewTest, TheWindowIsFramelessWithTheSkinsSizeAndIcon) {
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(view->size(), QSize(480, 320));
    EXPECT_EQ(view->minimumSize(), QSize(320, 240));
    EXPECT_EQ(view->windowTitle(), "K7m24");
    // The icon is checked by a pixel near its middle, so an icon of the right size but the wrong
    // picture would fail as well.
    const QImage icon = view->windowIcon().pixmap(8, 8).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(icon.pixel(4, 4)), QColor(0, 160, 0));
}

TEST_F(ViewTest, AScreenshotOfTheWindowIsWrittenAndIsNotBlank) {
    // Kept beside the program folder, where one can look at it after the run.
    const QString folder = QDir(K7_PROGRAM_DIR "/../screenshots").absolutePath();
    // mkpath also succeeds when the folder is already there, so repeated runs pass and write over
    // the earlier picture.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/view_test_skin.png";
    ASSERT_TRUE(view->grab().save(file, "PNG"));
    const QImage shot(file);
    // grab returns device pixels, so on a scaled screen the picture is larger than the view's
    // logical size by the pixel ratio.
    ASSERT_EQ(shot.size(), view->size() * view->devicePixelRatio());
    QSet<QRgb> colours;
    // Every third pixel each way is enough to tell a drawn window from a blank one: at 480 by 320
    // that makes 160 * 107 samples, and a blank picture would yield a single colour.
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 10);
    // The caption's image and the root's colour are painted.
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(20, 60, 160));
    const QRect body = ModelRect(window->Find("left"));
    EXPECT_EQ(QColor(shot.pixel(body.left() + 1, body.bottom() - 1)), QColor(0xE8, 0xEC, 0xF0));
}

TEST_F(ViewTest, AGroupBoxDrawsItsFrameUnderItsTitle) {
    auto* group = As<QGroupBox>("modes");
    const QImage shot = group->grab().toImage();
    // darker(125) divides the brightness by 1.25. Going through rgb() rounds the result to 8 bits
    // per channel, as the picture's pixels are; without it the finer components kept by QColor
    // could make equal-looking colours compare unequal.
    const QColor frame(group->palette().color(QPalette::Window).darker(125).rgb());
    EXPECT_EQ(QColor(shot.pixel(0, shot.height() - 3)), frame);                 // its left edge
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() - 1)), frame);  // its bottom
    // Counts dark pixels in the left half of the top 16 rows, where the title stands. The letters'
    // exact shapes depend on the font, so only a minimum number is asked for.
    int darkInTitle = 0;
    for (int x = 0; x < shot.width() / 2; ++x) {
        for (int y = 0; y < 16; ++y) darkInTitle += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_GT(darkInTitle, 10);  // the title's letters
}

TEST_F(ViewTest, AControlPastItsContainersEdgeIsCutOffThere) {
    // A strip of three headers 60 wide in 150: the layout puts the last one past the edge.
    const QRect strip = ModelRect(window->Find("strip"));
    const QRect last = ModelRect(window->Find("tab2"));
    // First makes sure that the layout really puts the last header across the edge, from 120 to
    // 180 in a strip of 150. If it fitted, the checks below would prove nothing about clipping.
    ASSERT_LT(last.left(), strip.right());
    ASSERT_GT(last.right(), strip.right());
    const QImage shot = view->grab().toImage();
    const int y = strip.center().y();
    // QRect's right() is the last column inside the strip, so this pixel is still within it and
    // shows the header's red, while the point 4 to the right below is outside.
    EXPECT_EQ(QColor(shot.pixel(strip.right() - 2, y)), QColor(220, 20, 20));
    // Past the edge the column's own colour shows, and the cut part takes no clicks.
    const QPoint past(strip.right() + 4, y);
    EXPECT_EQ(QColor(shot.pixel(past)), QColor(0xE8, 0xEC, 0xF0));
    // childAt finds the widget a click would reach and ControlOf leads back to its control. The
    // model's own search by point is asked as well, since both must agree that the cut part is not
    // there.
    EXPECT_NE(view->ControlOf(view->childAt(past)), window->Find("tab2"));
    EXPECT_NE(window->manager.FindControl(platform::POINT{past.x(), past.y()}),
              window->Find("tab2"));
}

// ---- model changes -----------------------------------------------------------------------------

struct ChangeCase {
    // Shown when a case fails, and also the source of the test's name, for which only its letters
    // and digits are kept.
    const char* name;
    // Acts on the model alone, as the program would; the widget is not touched.
    std::function<void(viewtest::TestWindow&)> change;
    // Polled until it is true, so it must have no side effects and must cope with a widget that is
    // not there yet where the change creates one.
    std::function<bool(const viewtest::ViewFixture&)> shown;
    std::vector<viewtest::TestWindow::Note> notes;  // what the model itself raises
};

class ModelChangeTest : public ::testing::TestWithParam<ChangeCase>, public viewtest::ViewFixture {
  protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

// googletest finds this by its name and signature. Without it a failing parameter would be printed
// as the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(ModelChangeTest, ReachesTheWidgetWithNoNotificationBack) {
    const ChangeCase& c = GetParam();
    c.change(*window);
    EXPECT_TRUE(WaitFor([&] { return c.shown(*this); }));
    // Compared once the widget has changed, and exactly, so a widget that reported the program's
    // change back as a user's choice would add a note and fail. Selecting COM1, for example, must
    // give one "itemselect" and not two.
    EXPECT_EQ(window->notes, c.notes);
}

// The default type serves for what every control has, such as SetText. Cases that need more name
// the class, as in Model<toolkit::CComboUI>.
template <class T = toolkit::CControlUI>
T* Model(viewtest::TestWindow& w, const char* name) {
    return w.Find<T>(name);
}

// Draws the widget into a picture and takes its middle pixel, so a case can check what is really
// painted rather than a property.
QColor CentreOf(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    return QColor(image.pixel(image.width() / 2, image.height() / 2));
}

const ChangeCase kChanges[] = {
    {"label text with a line break",
     [](viewtest::TestWindow& w) { Model(w, "portlabel")->SetText("Baud{\\n}rate"); },
     [](const viewtest::ViewFixture& f) {
         // The model is given the skin's notation for a line break, a backslash and an n in
         // braces, and the label must show a real newline in its place, both in its text and in
         // its accessible name.
         auto* label = f.As<QLabel>("portlabel");
         return label->text() == "Baud\nrate" && label->accessibleName() == "Baud\nrate";
     },
     {}},
    {"button text keeps its ampersand",
     [](viewtest::TestWindow& w) { Model(w, "okbtn")->SetText("Save & go"); },
     [](const viewtest::ViewFixture& f) { return f.W("okbtn")->accessibleName() == "Save & go"; },
     {}},
    {"edit text set by the program",
     [](viewtest::TestWindow& w) { Model(w, "Server's Ip")->SetText("192.168.1.9"); },
     [](const viewtest::ViewFixture& f) {
         return f.As<QLineEdit>("Server's Ip")->text() == "192.168.1.9";
     },
     {}},
    {"group box title",
     [](viewtest::TestWindow& w) { Model(w, "modes")->SetText("Mode"); },
     [](const viewtest::ViewFixture& f) { return f.As<QGroupBox>("modes")->title() == "Mode"; },
     {}},
    {"hidden control takes no room",
     [](viewtest::TestWindow& w) { Model(w, "okbtn")->SetVisible(false); },
     [](const viewtest::ViewFixture& f) {
         // The note below the button has to move as well, so its place is compared with the
         // model's new layout and not with fixed numbers.
         const auto* note = f.window->Find("note");
         return !f.W("okbtn")->isVisible() && f.Placed(f.W("note")) == f.ModelRect(note);
     },
     {}},
    {"hidden container hides what it holds",
     [](viewtest::TestWindow& w) { Model(w, "modes")->SetVisible(false); },
     [](const viewtest::ViewFixture& f) {
         // The option is out of sight only because its container is hidden. Its own widget must
         // not be marked hidden, or it would stay away when the container is shown again.
         return !f.W("opt1")->isVisible() && f.W("opt1")->isHidden() == false;
     },
     {}},
    {"disabled control",
     [](viewtest::TestWindow& w) { Model(w, "SerialPort")->SetEnabled(false); },
     [](const viewtest::ViewFixture& f) { return !f.W("SerialPort")->isEnabled(); },
     {}},
    {"disabled container disables what it holds",
     [](viewtest::TestWindow& w) { Model(w, "modes")->SetEnabled(false); },
     [](const viewtest::ViewFixture& f) { return !f.W("opt2")->isEnabled(); },
     {}},
    {"drop-down selection",
     [](viewtest::TestWindow& w) { Model<toolkit::CComboUI>(w, "SerialPort")->SelectItem(0); },
     [](const viewtest::ViewFixture& f) {
         return f.As<QComboBox>("SerialPort")->currentIndex() == 0;
     },
     {{"itemselect", "SerialPort"}}},
    {"drop-down selection cleared",
     [](viewtest::TestWindow& w) { Model<toolkit::CComboUI>(w, "SerialPort")->SelectItem(-1); },
     [](const viewtest::ViewFixture& f) {
         // Index -1 means no selection. The model raises no note for clearing, unlike for
         // selecting an item.
         auto* combo = f.As<QComboBox>("SerialPort");
         return combo->currentIndex() == -1 && combo->currentText().isEmpty();
     },
     {}},
    {"drop-down item added before the selection",
     [](viewtest::TestWindow& w) {
         // The new item becomes index 0 and COM2 moves from 1 to 2. The selection has to follow
         // the item and not the number, and this shift must not be reported as a new choice.
         auto* item = new toolkit::CListLabelElementUI;
         item->SetText("COM0");
         Model<toolkit::CComboUI>(w, "SerialPort")->AddAt(item, 0);
     },
     [](const viewtest::ViewFixture& f) {
         auto* combo = f.As<QComboBox>("SerialPort");
         return combo->count() == 4 && combo->itemText(0) == "COM0" &&
                combo->currentText() == "COM2";
     },
     {}},
    {"selected drop-down item removed",
     [](viewtest::TestWindow& w) { Model<toolkit::CComboUI>(w, "SerialPort")->RemoveAt(1); },
     [](const viewtest::ViewFixture& f) {
         // Removing the selected COM2 leaves COM1 and COM3 with nothing selected. Qt by itself
         // would move on to a neighbouring item, so the view must put the model's -1 back.
         auto* combo = f.As<QComboBox>("SerialPort");
         return combo->count() == 2 && combo->currentIndex() == -1 && combo->itemText(1) == "COM3";
     },
     {}},
    {"drop-down item text",
     [](viewtest::TestWindow& w) {
         Model<toolkit::CComboUI>(w, "SerialPort")->GetItemAt(2)->SetText("ttyUSB0");
     },
     [](const viewtest::ViewFixture& f) {
         return f.As<QComboBox>("SerialPort")->itemText(2) == "ttyUSB0";
     },
     {}},
    {"option of a group selected",
     [](viewtest::TestWindow& w) { Model<toolkit::COptionUI>(w, "opt2")->Selected(true); },
     [](const viewtest::ViewFixture& f) {
         // Options of one group exclude each other, so selecting opt2 also unchecks opt1, yet only
         // opt2 raises a note.
         return f.As<QPushButton>("opt2")->isChecked() && !f.As<QPushButton>("opt1")->isChecked();
     },
     {{"selectchanged", "opt2"}}},
    {"tab page selected",
     [](viewtest::TestWindow& w) { Model<toolkit::CTabLayoutUI>(w, "pages")->SelectItem(1); },
     [](const viewtest::ViewFixture& f) {
         return f.W("page1")->isVisible() && !f.W("page0")->isVisible();
     },
     {{"tabselect", "pages"}}},
    {"background image",
     [](viewtest::TestWindow& w) { Model(w, "portlabel")->SetBkImage("red.png"); },
     [](const viewtest::ViewFixture& f) {
         return CentreOf(f.W("portlabel")) == QColor(220, 20, 20);
     },
     {}},
    {"height attribute",
     [](viewtest::TestWindow& w) { Model(w, "portlabel")->SetAttribute("height", "60"); },
     [](const viewtest::ViewFixture& f) {
         const auto* note = f.window->Find("note");
         return f.W("portlabel")->height() == 60 && f.Placed(f.W("note")) == f.ModelRect(note);
     },
     {}},
    {"password flag",
     [](viewtest::TestWindow& w) {
         Model<toolkit::CEditUI>(w, "password")->SetPasswordMode(false);
     },
     [](const viewtest::ViewFixture& f) {
         return f.As<QLineEdit>("password")->echoMode() == QLineEdit::Normal;
     },
     {}},
    {"control added to a layout",
     [](viewtest::TestWindow& w) {
         // The container takes the button over. At index 0 it pushes the rest of the column down,
         // so the case also checks that portlabel has moved to its new place.
         auto* button = new toolkit::CButtonUI;
         button->SetName("added");
         button->SetText("Added");
         button->SetFixedHeight(20);
         Model<toolkit::CContainerUI>(w, "left")->AddAt(button, 0);
     },
     [](const viewtest::ViewFixture& f) {
         const auto* added = f.window->Find("added");
         QWidget* widget = f.W("added");
         // The widget is made after the change, so it is tested for null first; only then are its
         // visibility and place looked at.
         return widget != nullptr && widget->isVisible() &&
                f.Placed(widget) == f.ModelRect(added) &&
                f.Placed(f.W("portlabel")) == f.ModelRect(f.window->Find("portlabel"));
     },
     {}},
    {"an opaque background covers all of its widget",
     [](viewtest::TestWindow& w) { Model(w, "left")->SetBkColor(0xFF102030); },
     [](const viewtest::ViewFixture& f) {
         // The top byte of the colour is its alpha, here 0xFF. WA_OpaquePaintEvent tells Qt that
         // the widget paints all its pixels itself, so what lies beneath need not be drawn; that
         // is correct only for a colour without transparency.
         QWidget* left = f.W("left");
         return left->testAttribute(Qt::WA_OpaquePaintEvent) &&
                QColor(left->grab().toImage().pixel(1, 1)) == QColor(0x10, 0x20, 0x30);
     },
     {}},
    {"a see-through background shows what lies under it",
     [](viewtest::TestWindow& w) { Model(w, "left")->SetBkColor(0x80FF0000); },
     [](const viewtest::ViewFixture& f) {
         // Alpha 0x80 is about one half, so red over the root's E8 EC F0 gives a red of about 243
         // and a green of about 118, both within the limits below. The whole view is grabbed,
         // since the widget alone would not show what lies beneath it.
         QWidget* left = f.W("left");
         const QColor corner(
             f.view->grab().toImage().pixel(f.Placed(left).topLeft() + QPoint(1, 1)));
         // Red over the root's grey: neither of the two alone.
         return !left->testAttribute(Qt::WA_OpaquePaintEvent) && corner.red() > 0xE8 &&
                corner.green() < 0xEC && corner.green() > 0x40;
     },
     {}},
    {"controls removed from a layout",
     [](viewtest::TestWindow& w) { Model<toolkit::CContainerUI>(w, "moderow")->RemoveAll(); },
     [](const viewtest::ViewFixture& f) {
         // The control is gone from the model, so there is nothing to pass to WidgetOf. The widget
         // is searched for by its object name instead, which is the control's name.
         return f.window->Find("opt1") == nullptr &&
                (*f.view).findChild<QWidget*>("opt1") == nullptr;
     },
     {}},
};

// googletest allows only letters, digits and underscores in such names, so spaces and hyphens are
// dropped: "drop-down item text" becomes "dropdownitemtext". Names must still differ from each
// other after that.
INSTANTIATE_TEST_SUITE_P(Changes, ModelChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // may hold, hence the cast.
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

}  // namespace
