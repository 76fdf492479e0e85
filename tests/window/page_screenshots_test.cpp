// Pictures of every tab page in both languages, for a person to look at: the real window on the
// offscreen display shows each page in turn (selected through the tab layout "switch") and a
// picture of the window is written to <build>/screenshots/pages/<language>/. Then each group box
// of the page is drawn once more with every row shown, at the height its rows take, so that
// rows the terminal's choices hide at start can be checked for cut labels too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <functional>

#include "tests/window/real_window_run.h"
#include "tests/window/window_fixture.h"
#include "toolkit/container.h"
#include "toolkit/tab_layout.h"

namespace windowtest {
namespace {

using window::CK7M24FrameWnd;

constexpr int kBoundMs = 10000;
const std::string kPictures =
    (std::filesystem::path(kProgramDir).parent_path() / "screenshots" / "pages").string();

// The page files in tab order, as the main skin lists them.
const char* const kPages[] = {"WorkTab",    "ServiceCentre",   "SerialPort",          "IOPage",
                              "Wireless",   "GlobalParameter", "EquipmentManagement", "LoraPage",
                              "ZigbeePage", "GPSPage",         "ComputerExamine"};

struct LanguageRow {
    const char* name;
    const char* skinFolder;  // under skin/
    const char* source;      // the skin of the repository
    int language;
};

void PrintTo(const LanguageRow& row, std::ostream* os) {
    *os << row.name;
}

// Every control below control, itself included.
void Walk(toolkit::CControlUI* control, const std::function<void(toolkit::CControlUI*)>& visit) {
    visit(control);
    if (auto* container = dynamic_cast<toolkit::CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i) Walk(container->GetItemAt(i), visit);
    }
}

// Shows everything below control and gives each vertical box the height of its rows, deepest
// first. Returns the height that control's rows take (its fixed height when it has no rows).
int ShowAll(toolkit::CControlUI* control) {
    control->SetVisible(true);
    auto* container = dynamic_cast<toolkit::CContainerUI*>(control);
    if (container == nullptr || container->GetCount() == 0) return control->GetFixedHeight();
    int sum = 0;
    int tallest = 0;
    for (int i = 0; i < container->GetCount(); ++i) {
        const int child = ShowAll(container->GetItemAt(i));
        sum += child + (i > 0 ? container->GetChildPadding() : 0);
        tallest = std::max(tallest, child);
    }
    if (container->GetLayoutKind() != toolkit::LayoutKind::Vertical)
        return control->GetFixedHeight();
    const int height = container->GetInset().top + sum + container->GetInset().bottom;
    if (control->GetFixedHeight() > 0) control->SetFixedHeight(height);
    return height;
}

class PageScreenshots : public ::testing::TestWithParam<LanguageRow> {
  protected:
    void SetUp() override {
        const LanguageRow& row = GetParam();
        std::filesystem::create_directories(folder.Path("skin"));
        folder.CopySkin(row.source, std::string("skin/") + row.skinFolder);
        folder.Write("config.ini", "[Set]\nLanguage=" + std::to_string(row.language) + "\n");
        pictures = kPictures + "/" + row.name;
        std::filesystem::create_directories(pictures);
    }
    int Run(std::function<void(CK7M24FrameWnd&, view::WindowView&)> act) {
        return RunRealWindow(folder.Path() + "/",
                             [&](CK7M24FrameWnd& frame, view::WindowView& view) {
                                 act(frame, view);
                                 frame.PostMessage(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
                             });
    }
    // Waits until the view shows control where the model puts it.
    static bool Settled(CK7M24FrameWnd& frame, view::WindowView& view,
                        toolkit::CControlUI* control) {
        return QTest::qWaitFor(
            [&] {
                frame.paintManager.UpdateLayout();
                QWidget* widget = view.WidgetOf(control);
                return widget != nullptr && widget->isVisible() &&
                       widget->height() == control->GetHeight() &&
                       widget->width() == control->GetWidth();
            },
            kBoundMs);
    }

    TempFolder folder{"k7 page pictures"};
    std::string pictures;
};

TEST_P(PageScreenshots, EveryPageIsDrawnAndWritten) {
    int written = 0;
    Run([&](CK7M24FrameWnd& frame, view::WindowView& view) {
        auto* pages = frame.paintManager.FindControlAs<toolkit::CTabLayoutUI>("switch");
        ASSERT_NE(pages, nullptr);
        ASSERT_EQ(pages->GetCount(), static_cast<int>(std::size(kPages)));
        for (int i = 0; i < pages->GetCount(); ++i) {
            pages->SelectItem(i);
            toolkit::CControlUI* page = pages->GetItemAt(i);
            ASSERT_TRUE(Settled(frame, view, page)) << kPages[i];
            const QImage window = view.grab().toImage();
            EXPECT_EQ(window.size(), QSize(1400, 800));
            const std::string name = pictures + "/" + std::to_string(i) + "-" + kPages[i];
            ASSERT_TRUE(window.save(QString::fromStdString(name + ".png"), "PNG"));
            ++written;

            // Each group box with all of its rows.
            std::vector<toolkit::CControlUI*> boxes;
            Walk(page, [&](toolkit::CControlUI* c) {
                if (c->GetClass() == "GroupBoxUI") boxes.push_back(c);
            });
            int n = 0;
            for (toolkit::CControlUI* box : boxes) {
                ShowAll(box);
                ASSERT_TRUE(Settled(frame, view, box)) << kPages[i] << " box " << n;
                const QImage shot = view.WidgetOf(box)->grab().toImage();
                const std::string file = name + "-all-" + std::to_string(++n) + ".png";
                ASSERT_TRUE(shot.save(QString::fromStdString(file), "PNG"));
            }
        }
    });
    EXPECT_EQ(written, static_cast<int>(std::size(kPages)));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PageScreenshots,
    ::testing::Values(LanguageRow{"en", "ConifgENRes", K7_SOURCE_DIR "/skin/ConifgENRes", 0},
                      LanguageRow{"zh", "ConifgRes", K7_SOURCE_DIR "/skin/ConifgRes", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace windowtest
