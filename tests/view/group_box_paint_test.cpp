// A group box tints the area inside its frame a little lighter than what lies beneath. Over a
// colour it knows, it fills the tint opaque, which Qt draws on the calling thread; beneath a
// picture it still blends.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "toolkit/view/skin_widgets.h"

namespace {

using view::Backdrop;
using view::GroupBoxWidget;
using view::PanelWidget;

int ThreadCount() {
    return static_cast<int>(
        QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QImage Picture(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// A point well inside the frame, below the title.
constexpr QPoint kInside(300, 300);

// A quarter of white over the colour beneath.
QRgb Tinted(QRgb under) {
    auto mix = [](int u) { return (255 * 64 + u * 191 + 127) / 255; };
    return qRgb(mix(qRed(under)), mix(qGreen(under)), mix(qBlue(under)));
}

TEST(GroupBoxPaint, TintsWhatLiesBeneath) {
    struct Case {
        const char* name;
        QColor own;     // the group box's backdrop colour; invalid: none
        QColor parent;  // its parent panel's
        QRgb expected;
    };
    const Case cases[] = {
        {"own white", QColor(Qt::white), QColor(40, 60, 80), qRgb(255, 255, 255)},
        {"own grey", QColor(0x80, 0x40, 0x20), QColor(Qt::white), Tinted(qRgb(0x80, 0x40, 0x20))},
        {"parent's colour", QColor(), QColor(0xF2, 0xF4, 0xF7), Tinted(qRgb(0xF2, 0xF4, 0xF7))},
        {"translucent own over parent", QColor(0, 0, 0, 128), QColor(Qt::white),
         Tinted(qRgb(127, 127, 127))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWidget parent;
        parent.resize(640, 480);
        parent.SetBackdrop(Backdrop{c.parent, {}});
        auto* box = new GroupBoxWidget("Log", &parent);
        box->setGeometry(0, 0, 640, 480);
        if (c.own.isValid()) box->SetBackdrop(Backdrop{c.own, {}});
        const QImage image = Picture(parent);
        const QRgb got = image.pixel(kInside);
        // Blending by Qt may round one step apart from the exact mix.
        EXPECT_NEAR(qRed(got), qRed(c.expected), 1);
        EXPECT_NEAR(qGreen(got), qGreen(c.expected), 1);
        EXPECT_NEAR(qBlue(got), qBlue(c.expected), 1);
    }
}

TEST(GroupBoxPaint, ALargeBoxOverAKnownColourStartsNoThreads) {
    PanelWidget parent;
    parent.resize(1400, 800);
    parent.SetBackdrop(Backdrop{QColor(0xF2, 0xF4, 0xF7), {}});
    auto* box = new GroupBoxWidget("Help", &parent);
    box->setGeometry(0, 0, 1400, 800);
    box->SetBackdrop(Backdrop{QColor(Qt::white), {}});
    const int before = ThreadCount();
    Picture(parent);
    EXPECT_EQ(ThreadCount(), before);
}

TEST(GroupBoxPaint, BeneathAPictureTheTintStillBlends) {
    QPixmap picture(64, 64);
    picture.fill(QColor(0, 0, 0));
    PanelWidget parent;
    parent.resize(640, 480);
    parent.SetBackdrop(Backdrop{{}, picture});
    auto* box = new GroupBoxWidget("Log", &parent);
    box->setGeometry(0, 0, 640, 480);
    const QRgb got = Picture(parent).pixel(kInside);
    EXPECT_NEAR(qRed(got), 64, 1);
    EXPECT_NEAR(qGreen(got), 64, 1);
    EXPECT_NEAR(qBlue(got), 64, 1);
}

}  // namespace
