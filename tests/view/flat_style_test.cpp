// Edit fields are drawn flat: the field's face to the corners and a one-pixel frame, the
// highlight colour when the field has the focus, none for a frameless field. Everything else is
// the underlying style's.
#include "toolkit/view/flat_style.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {

constexpr QSize kSize(60, 24);
const QColor kBackground(Qt::magenta);

QPalette Colours() {
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(250, 250, 240));
    palette.setColor(QPalette::Button, QColor(200, 200, 200));
    palette.setColor(QPalette::Highlight, QColor(20, 90, 200));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(230, 230, 230));
    return palette;
}

QImage Drawn(QStyle::PrimitiveElement element, QStyle::State state, int lineWidth,
             QPalette::ColorGroup group = QPalette::Active) {
    view::FlatStyle style;
    QStyleOptionFrame option;
    option.rect = QRect(QPoint(0, 0), kSize);
    option.state = state;
    option.lineWidth = lineWidth;
    option.palette = Colours();
    option.palette.setCurrentColorGroup(group);
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter);
    return image;
}

TEST(FlatStyle, EditFieldsAreAFaceAndAOnePixelFrame) {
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
    edit.setStyle(&style);
    edit.setPalette(Colours());
    edit.resize(kSize.width() * 2, kSize.height());
    QImage image(edit.size(), QImage::Format_RGB32);
    image.fill(kBackground);
    edit.render(&image);
    EXPECT_EQ(image.pixel(0, 0), QColor(200, 200, 200).darker(150).rgb());
    int ink = 0;
    for (int x = 2; x < 40; ++x) {
        for (int y = 2; y < kSize.height() - 2; ++y) ink += qGray(image.pixel(x, y)) < 100;
    }
    EXPECT_GT(ink, 10);
}

}  // namespace
