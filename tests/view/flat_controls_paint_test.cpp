// Buttons and drop-downs draw themselves: their texts, states, images and arrows show in the
// picture they render.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <functional>

#include "tests/view/qt_helpers.h"
#include "toolkit/view/combo_widget.h"
#include "toolkit/view/skin_widgets.h"

namespace {

using view::ButtonWidget;
using view::ComboWidget;

constexpr int kDark = 100;  // grey level below which a pixel counts as ink

QFont TestFont() {
    QFont font;
    font.setPixelSize(13);
    return font;
}

QImage Picture(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

int DarkPixels(const QImage& image, const QRect& box) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) count += qGray(image.pixel(x, y)) < kDark;
    }
    return count;
}

int Darkest(const QImage& image, const QRect& box) {
    int darkest = 255;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    }
    return darkest;
}

// Inside the frame and the checked mark at the foot.
QRect TextBox(const QWidget& widget) {
    return widget.rect().adjusted(4, 4, -4, -4);
}

struct Button {
    explicit Button(const QString& text, int width = 120) : widget(text) {
        widget.setFont(TestFont());
        widget.resize(width, 28);
    }
    ButtonWidget widget;
};

// ---- buttons -----------------------------------------------------------------------------------

TEST(FlatButtonTest, DrawsItsTextWhereItsAlignmentPutsIt) {
    struct Case {
        const char* name;
        Qt::Alignment alignment;
        bool left, middle, right;  // which third of the text box has ink
    };
    const Case cases[] = {
        {"left", Qt::AlignLeft, true, false, false},
        {"centre", Qt::AlignCenter, false, true, false},
        {"right", Qt::AlignRight, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button button("OK", 150);
        button.widget.SetTextAlignment(c.alignment);
        const QImage image = Picture(button.widget);
        const QRect box = TextBox(button.widget);
        const int third = box.width() / 3;
        const QRect thirds[] = {QRect(box.left(), box.top(), third, box.height()),
                                QRect(box.left() + third, box.top(), third, box.height()),
                                QRect(box.left() + 2 * third, box.top(), third, box.height())};
        EXPECT_EQ(DarkPixels(image, thirds[0]) > 0, c.left);
        EXPECT_EQ(DarkPixels(image, thirds[1]) > 0, c.middle);
        EXPECT_EQ(DarkPixels(image, thirds[2]) > 0, c.right);
    }
}

TEST(FlatButtonTest, DisabledTextIsLighterThanEnabled) {
    struct Case {
        const char* name;
        QColor skinText;  // invalid: the default palette
    };
    // A skin's text colour is the same in every colour group; disabled must still look so.
    const Case cases[] = {{"default colours", QColor()}, {"skin text colour", QColor(0, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button button("Read settings");
        if (c.skinText.isValid()) {
            QPalette colours;
            colours.setColor(QPalette::ButtonText, c.skinText);
            button.widget.setPalette(colours);
        }
        const int enabled = Darkest(Picture(button.widget), TextBox(button.widget));
        button.widget.setEnabled(false);
        const int disabled = Darkest(Picture(button.widget), TextBox(button.widget));
        EXPECT_LT(enabled, kDark);
        EXPECT_GT(disabled, enabled + 40);
    }
}

TEST(FlatButtonTest, PressedAndCheckedFacesAreDarkerThanAPlainOne) {
    struct Case {
        const char* name;
        std::function<void(ButtonWidget&)> set;
    };
    const Case cases[] = {
        {"pressed button", [](ButtonWidget& b) { b.setDown(true); }},
        {"checked option",
         [](ButtonWidget& b) {
             b.setCheckable(true);
             b.setChecked(true);
         }},
    };
    Button plain("Work mode");
    const QImage plainImage = Picture(plain.widget);
    const QPoint face(6, 6);  // off the frame and the text
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button button("Work mode");
        c.set(button.widget);
        const QImage image = Picture(button.widget);
        EXPECT_LT(qGray(image.pixel(face)), qGray(plainImage.pixel(face)) - 10);
        EXPECT_GT(DarkPixels(image, TextBox(button.widget)), 0);
    }
}

TEST(FlatButtonTest, ACheckedOptionIsMarkedApartFromAnUncheckedOne) {
    // Tab headers in a row: the selected one must stand out even where faces are alike.
    Button unchecked("Servers");
    unchecked.widget.setCheckable(true);
    Button checked("Servers");
    checked.widget.setCheckable(true);
    checked.widget.setChecked(true);
    const QImage a = Picture(unchecked.widget);
    const QImage b = Picture(checked.widget);
    const QPoint foot(a.width() / 2, a.height() - 2);
    const QColor highlight = checked.widget.palette().color(QPalette::Highlight);
    EXPECT_EQ(QColor(b.pixel(foot)), highlight);
    EXPECT_NE(QColor(a.pixel(foot)), highlight);
}

TEST(FlatButtonTest, TheSkinsColourTintsTheFace) {
    Button button("Open port");
    const QColor tint(200, 230, 255);
    button.widget.SetBackdrop({tint, QPixmap()});
    EXPECT_EQ(QColor(Picture(button.widget).pixel(6, 6)), tint);
}

TEST(FlatButtonTest, WithAnImageTheImageIsDrawnUnderTheText) {
    QPixmap red(8, 8);
    red.fill(QColor(220, 20, 20));
    Button button("Go");
    button.widget.SetBackdrop({QColor(), red});
    const QImage image = Picture(button.widget);
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(220, 20, 20));
    EXPECT_EQ(QColor(image.pixel(image.width() - 3, image.height() - 3)), QColor(220, 20, 20));
    EXPECT_GT(DarkPixels(image, TextBox(button.widget)), 0);
}

// ---- drop-downs --------------------------------------------------------------------------------

struct Combo {
    explicit Combo(const QStringList& items, int width = 120) {
        widget.setFont(TestFont());
        widget.addItems(items);
        widget.resize(width, 26);
    }
    QRect TextBox() const {
        return QRect(2, 2, widget.width() - ComboWidget::kArrowZone - 2, widget.height() - 4);
    }
    QRect ArrowZone() const {
        return QRect(widget.width() - ComboWidget::kArrowZone, 1, ComboWidget::kArrowZone - 1,
                     widget.height() - 2);
    }
    ComboWidget widget;
};

TEST(FlatComboTest, ShowsItsCurrentItemsText) {
    Combo combo({"COM1", "115200"});
    const QImage first = Picture(combo.widget);
    EXPECT_GT(DarkPixels(first, combo.TextBox()), 10);
    combo.widget.setCurrentIndex(1);
    const QImage second = Picture(combo.widget);
    EXPECT_GT(DarkPixels(second, combo.TextBox()), 10);
    EXPECT_NE(first.copy(combo.TextBox()), second.copy(combo.TextBox()));
    combo.widget.setCurrentIndex(-1);
    EXPECT_EQ(DarkPixels(Picture(combo.widget), combo.TextBox()), 0);
}

TEST(FlatComboTest, DrawsItsArrowWithOrWithoutText) {
    for (const int index : {0, -1}) {
        SCOPED_TRACE(index);
        Combo combo({"COM1"});
        combo.widget.setCurrentIndex(index);
        EXPECT_GE(DarkPixels(Picture(combo.widget), combo.ArrowZone()), 7);
    }
}

// The rows that hold ink in the columns [left, right] of box.
int InkRows(const QImage& image, const QRect& box, int left, int right) {
    int rows = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        bool ink = false;
        for (int x = left; x <= right && !ink; ++x) ink = qGray(image.pixel(x, y)) < kDark;
        rows += ink;
    }
    return rows;
}

TEST(FlatComboTest, ALongTextIsElidedInsideTheFieldAndLeavesTheArrowAlone) {
    Combo empty({}, 100);
    Combo combo({"Activation by SMS, by call, or by data whichever comes first"}, 100);
    const QImage image = Picture(combo.widget);
    const QRect box = combo.TextBox();
    int lastInk = box.left();
    for (int x = box.left(); x <= box.right(); ++x) {
        if (InkRows(image, box, x, x) > 0) lastInk = x;
    }
    // The text runs to the field's end and stops in an ellipsis: dots on the baseline, where a
    // letter merely cut off would stand taller.
    EXPECT_GT(lastInk, box.right() - 12);
    EXPECT_LE(InkRows(image, box, lastInk - 6, lastInk), 3);
    EXPECT_GE(InkRows(image, box, box.left(), lastInk), 8);  // letters before it
    // Past the field nothing of the text shows: the arrow's zone is as with no text at all.
    EXPECT_EQ(image.copy(combo.ArrowZone()), Picture(empty.widget).copy(empty.ArrowZone()));
}

TEST(FlatComboTest, DisabledItIsGreyedWithItsTextLighter) {
    Combo combo({"N81"});
    const QImage enabled = Picture(combo.widget);
    combo.widget.setEnabled(false);
    const QImage disabled = Picture(combo.widget);
    const QPalette& colours = combo.widget.palette();
    const QPoint field(3, 3);
    EXPECT_EQ(QColor(enabled.pixel(field)), colours.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(QColor(disabled.pixel(field)), colours.color(QPalette::Disabled, QPalette::Button));
    EXPECT_GT(Darkest(disabled, combo.TextBox()), Darkest(enabled, combo.TextBox()) + 40);
    EXPECT_GT(Darkest(disabled, combo.ArrowZone()), Darkest(enabled, combo.ArrowZone()) + 40);
}

// ---- focus -------------------------------------------------------------------------------------

TEST(FlatFocusTest, TheFocusedControlIsMarked) {
    QWidget window;
    window.resize(300, 100);
    auto* button = new ButtonWidget("OK", &window);
    button->setGeometry(10, 10, 120, 28);
    auto* combo = new ComboWidget(&window);
    combo->addItem("COM1");
    combo->setGeometry(10, 50, 120, 26);
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(combo)}) {
        w->setFont(TestFont());
        w->setFocusPolicy(Qt::StrongFocus);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(viewtest::WaitFor([&] { return window.isActiveWindow(); }));
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(combo)}) {
        SCOPED_TRACE(w->metaObject()->className());
        w->clearFocus();
        ASSERT_TRUE(viewtest::WaitFor([&] { return !w->hasFocus(); }));
        const QImage unfocused = Picture(*w);
        w->setFocus();
        ASSERT_TRUE(viewtest::WaitFor([&] { return w->hasFocus(); }));
        EXPECT_NE(Picture(*w), unfocused);
    }
}

}  // namespace
