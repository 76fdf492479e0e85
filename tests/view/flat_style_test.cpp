// Edit fields and scroll bars are drawn flat. An edit field: the field's face to the corners and a
// one-pixel frame, the highlight colour when the field has the focus, none for a frameless field.
// A scroll bar: the window colour beneath, framed arrow buttons whose arrow fades where there is
// nothing left to scroll, and a framed handle; drawn on the calling thread. Everything else is the
// underlying style's.
#include "toolkit/view/flat_style.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFrame>

namespace {

// The sample points in the tests below follow from this size: 59 and 23 are the last column and
// row, so (58, 22) is the last pixel inside a one-pixel frame.
constexpr QSize kSize(60, 24);
// Magenta is none of the colours set in Colours(), so a pixel that still has it was never painted.
const QColor kBackground(Qt::magenta);

QPalette Colours() {
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(250, 250, 240));
    palette.setColor(QPalette::Button, QColor(200, 200, 200));
    palette.setColor(QPalette::Highlight, QColor(20, 90, 200));
    // Setting a role without a group writes it for every group, so this line must come after the
    // plain Base one or it would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(230, 230, 230));
    return palette;
}

// Paints one primitive with no widget behind it, so the result depends on the option alone. State
// and colour group are independent inputs: a disabled field needs both State_None and the Disabled
// group.
QImage Drawn(QStyle::PrimitiveElement element, QStyle::State state, int lineWidth,
             QPalette::ColorGroup group = QPalette::Active) {
    view::FlatStyle style;
    QStyleOptionFrame option;
    option.rect = QRect(QPoint(0, 0), kSize);
    option.state = state;
    option.lineWidth = lineWidth;
    option.palette = Colours();
    option.palette.setCurrentColorGroup(group);
    // RGB32 pixels read back with full alpha, as QColor::rgb() gives them, so the two compare
    // exactly.
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter);
    return image;
}

TEST(FlatStyle, EditFieldsAreAFaceAndAOnePixelFrame) {
    // darker(150) divides the brightness by 1.5, so 200 becomes 133.
    const QColor border = QColor(200, 200, 200).darker(150);
    struct Case {
        const char* name;
        QStyle::State state;
        int lineWidth;
        QPalette::ColorGroup group;
        QColor face;
        QColor edge;  // every pixel of the outermost ring, the corners too
    };
    const Case cases[] = {
        {"plain", QStyle::State_Enabled, 1, QPalette::Active, QColor(250, 250, 240), border},
        {"focused", QStyle::State_Enabled | QStyle::State_HasFocus, 1, QPalette::Active,
         QColor(250, 250, 240), QColor(20, 90, 200)},
        {"disabled", QStyle::State_None, 1, QPalette::Disabled, QColor(230, 230, 230), border},
        {"frameless", QStyle::State_Enabled, 0, QPalette::Active, QColor(250, 250, 240),
         QColor(250, 250, 240)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Drawn(QStyle::PE_PanelLineEdit, c.state, c.lineWidth, c.group);
        for (const QPoint at :
             {QPoint(0, 0), QPoint(kSize.width() - 1, 0), QPoint(0, 12),
              QPoint(kSize.width() - 1, kSize.height() - 1), QPoint(30, kSize.height() - 1)}) {
            EXPECT_EQ(image.pixel(at), c.edge.rgb()) << at.x() << "," << at.y();
        }
        // The first and last points touch the frame from inside at opposite corners, so a frame
        // two pixels thick fails here.
        for (const QPoint at : {QPoint(1, 1), QPoint(30, 12), QPoint(58, 22)}) {
            EXPECT_EQ(image.pixel(at), c.face.rgb()) << at.x() << "," << at.y();
        }
    }
}

TEST(FlatStyle, TheFrameAloneLeavesTheInsideUntouched) {
    const QImage image = Drawn(QStyle::PE_FrameLineEdit, QStyle::State_Enabled, 1);
    EXPECT_EQ(image.pixel(0, 12), QColor(200, 200, 200).darker(150).rgb());
    EXPECT_EQ(image.pixel(30, 12), kBackground.rgb());
}

TEST(FlatStyle, AnEditDrawsItsTextInsideTheFlatField) {
    view::FlatStyle style;
    QLineEdit edit("WWWW");
    // setStyle does not take ownership. The style is declared before the edit and therefore
    // outlives it.
    edit.setStyle(&style);
    edit.setPalette(Colours());
    edit.resize(kSize.width() * 2, kSize.height());
    QImage image(edit.size(), QImage::Format_RGB32);
    image.fill(kBackground);
    edit.render(&image);
    EXPECT_EQ(image.pixel(0, 0), QColor(200, 200, 200).darker(150).rgb());
    int ink = 0;
    // Starting at 2 keeps the frame out of the count: the highlight colour has a grey value of
    // about 83 and would pass for ink, while the face is near 249.
    for (int x = 2; x < 40; ++x) {
        for (int y = 2; y < kSize.height() - 2; ++y) ink += qGray(image.pixel(x, y)) < 100;
    }
    EXPECT_GT(ink, 10);
}

// Linux lists one directory per live thread of the process here.
int ThreadCount() {
    return static_cast<int>(
        QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The right and bottom of a QRect are its last pixels, hence the inclusive loops. The limit of 60
// leaves out the button face (200) and the frame (133).
int DarkPixels(const QImage& image, const QRect& box) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) count += qGray(image.pixel(x, y)) < 60;
    }
    return count;
}

TEST(FlatStyle, ScrollBarsAreFlatAndFadeTheArrowThatCannotScroll) {
    struct Case {
        const char* name;
        Qt::Orientation orientation;
        int value;
        bool subDark;  // the arrow towards the start is drawn dark
        bool addDark;
    };
    const Case cases[] = {
        {"vertical at the top", Qt::Vertical, 0, false, true},
        {"vertical in between", Qt::Vertical, 50, true, true},
        {"vertical at the bottom", Qt::Vertical, 100, true, false},
        {"horizontal at the start", Qt::Horizontal, 0, false, true},
        {"horizontal at the end", Qt::Horizontal, 100, true, false},
    };
    view::FlatStyle style;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollBar bar(c.orientation);
        bar.setStyle(&style);
        bar.setPalette(Colours());
        bar.setRange(0, 100);
        bar.setPageStep(20);
        bar.setValue(c.value);
        bar.resize(c.orientation == Qt::Vertical ? QSize(16, 200) : QSize(200, 16));
        QImage image(bar.size(), QImage::Format_RGB32);
        image.fill(kBackground);
        // Counted after the bar is set up, so that only the painting lies between the two counts.
        const int threads = ThreadCount();
        bar.render(&image);
        EXPECT_EQ(ThreadCount(), threads);

        // The option must repeat the bar's range, page step and value, because the rectangles
        // computed from it are used to find the parts in the image already painted.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = c.orientation;
        option.minimum = 0;
        option.maximum = 100;
        option.pageStep = 20;
        option.sliderValue = option.sliderPosition = c.value;
        const QRect sub =
            style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, &bar);
        const QRect add =
            style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar);
        const QRect handle =
            style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        // Stops before an invalid rectangle is used to read pixels.
        ASSERT_TRUE(sub.isValid() && add.isValid() && handle.isValid());
        // Checked both ways: a faded arrow may have no dark pixel at all, an active one needs at
        // least one.
        EXPECT_EQ(DarkPixels(image, sub) > 0, c.subDark);
        EXPECT_EQ(DarkPixels(image, add) > 0, c.addDark);
        const QRgb edge = QColor(200, 200, 200).darker(150).rgb();
        EXPECT_EQ(image.pixel(handle.topLeft()), edge);
        EXPECT_EQ(image.pixel(sub.topLeft()), edge);
        // The groove between the handle and the far button shows the window colour.
        const QRect groove = c.value == 100 ? QRect(sub.bottomRight(), handle.topLeft())
                                            : QRect(handle.bottomRight(), add.topLeft());
        // At 100 the free groove lies before the handle, otherwise after it. The corners may be
        // crossed: with x running from 15 to 0 the rectangle is inverted, yet center() still
        // averages to 7, the middle of the bar.
        EXPECT_EQ(image.pixel(groove.center()), Colours().color(QPalette::Window).rgb());
    }
}

}  // namespace
