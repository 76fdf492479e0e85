// The real window's start-up: from the program's start to the first painted frame of a skin of
// 600 controls on Qt's offscreen platform, and the resident memory after it; and the first showing
// of a page, whose widgets are made then. Targets: under 300 ms and under 80 MB; a page under
// 50 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/offscreen_qt.h"
#include "toolkit/toolkit.h"
#include "toolkit/view/qt_ui.h"

namespace {

using Clock = std::chrono::steady_clock;

// Set first thing in main, so the span that BM_StartToFirstFrame measures also holds the building
// of QApplication and the writing of the skin file.
Clock::time_point programStart;
constexpr int kControls = 600;

// Scales the second field of statm, the resident page count, by the page size: 15360 pages of 4096
// bytes give 60. A result of 0 means the file could not be opened or parsed.
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A skin shaped like the program's: a caption with its buttons, a strip of tab options, pages of
// rows (a label with an edit, a drop-down or a pair of options), and the log.
class GeneratedSkin {
  public:
    GeneratedSkin() {
        std::string pattern = (std::filesystem::temp_directory_path() / "k7view.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        folder_ = pattern;
        std::string xml =
            "<Window size=\"1200,760\" caption=\"0,0,0,36\">\n"
            "<Font id=\"0\" name=\"WenQuanYi Micro Hei\" size=\"13\" default=\"true\"/>\n"
            "<VerticalLayout name=\"root\" bkcolor=\"#FFF4F6F8\">\n"
            "<HorizontalLayout name=\"caption\" height=\"36\" bkcolor=\"#FF20508C\">"
            "<Label name=\"title\" text=\"K7m24 配置工具\" textcolor=\"#FFFFFFFF\"/>"
            "<Button name=\"minbtn\" width=\"32\" text=\"_\"/>"
            "<Button name=\"maxbtn\" width=\"32\" text=\"+\"/>"
            "<Button name=\"restorebtn\" width=\"32\" text=\"=\" visible=\"false\"/>"
            "<Button name=\"closebtn\" width=\"32\" text=\"X\"/></HorizontalLayout>\n";
        count_ = 7;
        constexpr int kPages = 11;
        xml += "<HorizontalLayout name=\"tabs\" height=\"30\">";
        ++count_;
        for (int page = 0; page < kPages; ++page) {
            xml += "<Option name=\"tab" + std::to_string(page) + "\" group=\"tabs\" text=\"页面 " +
                   std::to_string(page) + "\"" + (page == 0 ? " selected=\"true\"" : "") + "/>";
            ++count_;
        }
        xml += "</HorizontalLayout>\n<HorizontalLayout name=\"body\">\n";
        xml += "<TabLayout name=\"pages\" selectedid=\"0\">\n";
        count_ += 2;
        const int logControls = 1;
        int page = 0;
        while (count_ + logControls < kControls) {
            xml += "<VerticalLayout name=\"page" + std::to_string(page) +
                   "\" inset=\"6,6,6,6\" childpadding=\"3\" vscrollbar=\"true\">\n";
            ++count_;
            for (int row = 0; row < 14 && count_ + logControls + 5 <= kControls; ++row) {
                const std::string name = "Param " + std::to_string(page * 100 + row);
                xml +=
                    "<HorizontalLayout height=\"26\"><Label text=\"" + name + ":\" width=\"180\"/>";
                count_ += 2;
                switch (row % 3) {
                    case 0:
                        xml += "<Edit name=\"" + name + "\" maxchar=\"64\" text=\"value\"/>";
                        count_ += 1;
                        break;
                    case 1:
                        xml += "<Combo name=\"" + name +
                               "\"><ListLabelElement text=\"Off\"/><ListLabelElement "
                               "text=\"On\" selected=\"true\"/></Combo>";
                        count_ += 3;
                        break;
                    default:
                        xml += "<Option name=\"" + name + " a\" group=\"" + name +
                               "\" text=\"TCP\" selected=\"true\"/><Option name=\"" + name +
                               " b\" group=\"" + name + "\" text=\"UDP\"/>";
                        count_ += 2;
                        break;
                }
                xml += "</HorizontalLayout>\n";
            }
            xml += "</VerticalLayout>\n";
            ++page;
        }
        while (count_ + logControls < kControls) {
            xml += "<Control/>";  // top up to the exact count
            ++count_;
        }
        xml += "</TabLayout>\n<RichEdit name=\"richedit\" width=\"360\" readonly=\"true\"/>\n";
        count_ += logControls;
        xml += "</HorizontalLayout>\n</VerticalLayout>\n</Window>\n";
        std::ofstream(folder_ + "/skin.xml") << xml;
        toolkit::CPaintManagerUI::SetResourcePath(folder_);
    }
    ~GeneratedSkin() { std::filesystem::remove_all(folder_); }
    int Controls() const { return count_; }

  private:
    std::string folder_;
    int count_ = 0;
};

class SkinWindow : public toolkit::CWindowWnd {
  public:
    toolkit::CPaintManagerUI manager;

    toolkit::LRESULT HandleMessage(toolkit::UINT msg, toolkit::WPARAM wParam,
                                   toolkit::LPARAM lParam) override {
        if (msg == platform::WM_CREATE) {
            // The skin draws its own caption and buttons, so the system's caption and sizing frame
            // come off.
            SetStyle(GetStyle() & ~(platform::WS_CAPTION | platform::WS_THICKFRAME));
            // The manager gets the window handle before the builder is given the manager and the
            // finished tree is attached.
            manager.Init(GetHWND());
            toolkit::CDialogBuilder builder;
            manager.AttachDialog(builder.Create("skin.xml", nullptr, &manager));
            SetIcon(108);
            return 0;
        }
        return DefWindowProc(msg, wParam, lParam);
    }

  protected:
    const char* GetWindowClassName() const override { return "K7M24"; }
};

// Sees a paint of any widget of one window: where opaque widgets cover it, Qt paints them and
// not the window itself, and later only what changed.
class WindowPaint : public QObject {
  public:
    bool painted = false;
    QWidget* window = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window) {
            painted = true;
        }
        return false;
    }
};

// Does what cause does, then serves events until a widget of window has painted.
template <typename Cause>
void PaintAfter(QWidget* window, Cause cause) {
    WindowPaint paint;
    paint.window = window;
    qApp->installEventFilter(&paint);
    cause();
    while (!paint.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(&paint);
}

// Members are destroyed in reverse order: the view goes before the window it was made from.
struct Shown {
    std::unique_ptr<SkinWindow> window;
    std::unique_ptr<view::WindowView> view;
};

// Builds the window from the skin, shows it and returns once its first frame is painted.
Shown ShowFirstFrame(view::QtUi& ui) {
    Shown shown;
    shown.window = std::make_unique<SkinWindow>();
    shown.view = ui.MakeWindow(*shown.window, shown.window->manager);
    PaintAfter(shown.view.get(), [&shown] {
        shown.window->Create(nullptr, "K7m24", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE,
                             0, 0, 0, 1200, 760);
        shown.window->CenterWindow();
    });
    return shown;
}

// The view before its window, and the widgets Qt deletes later with them.
void Discard(Shown& shown) {
    shown.view.reset();
    shown.window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The order of the members counts: the skin is written before the Qt side is built and removed
// after it is gone.
struct Program {
    GeneratedSkin skin;
    view::QtUi ui;
};
// Benchmark functions receive only their State, so they reach the skin and the UI through this
// pointer; main sets it before running them.
Program* program = nullptr;

void BM_StartToFirstFrame(benchmark::State& state) {
    // Once per process, counted from the start of main: the application, the skin's tree, the
    // widgets and the first frame.
    for (auto _ : state) {
        Shown shown = ShowFirstFrame(program->ui);
        const auto elapsed = std::chrono::duration<double>(Clock::now() - programStart);
        // The library expects seconds; the millisecond unit at the registration changes only the
        // report, where 0.25 reads as 250 ms.
        state.SetIterationTime(elapsed.count());
        state.counters["controls"] = program->skin.Controls();
        // Read while the window is still open, so its tree and widgets are included.
        state.counters["resident_MB"] = ResidentMegabytes();
    }
}
// Just one iteration: a second would count the first one's time again, both being measured from
// programStart.
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowToFirstFrame(benchmark::State& state) {
    // Again and again in the running program: the tree, the widgets and the first frame.
    for (auto _ : state) {
        const auto start = Clock::now();
        Shown shown = ShowFirstFrame(program->ui);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        Discard(shown);
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_WindowToFirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstShowOfAPage(benchmark::State& state) {
    // A page not shown before gets its widgets when it is selected: from the selection to the
    // window's next painted frame.
    for (auto _ : state) {
        state.PauseTiming();
        Shown shown = ShowFirstFrame(program->ui);
        auto* pages = shown.window->manager.FindControlAs<toolkit::CTabLayoutUI>("pages");
        state.ResumeTiming();
        const auto start = Clock::now();
        PaintAfter(shown.view.get(), [pages] { pages->SelectItem(1); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        Discard(shown);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstShowOfAPage)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    programStart = Clock::now();
    benchsupport::UseQuietOffscreenQt();
    QApplication app(argc, argv);
    Program made;
    program = &made;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
