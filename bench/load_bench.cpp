// "Load" in the real window with the Qt view attached, on the offscreen platform: from the
// arrival of the terminal's listing (the work thread's WM_PARAMS_READ) through the parse, the fill
// of the controls and every refresh code that the fill and the visibility rules post, to the
// last of them handled. Target: under 20 ms.
//
// Each iteration starts from controls without a selection, so that the fill changes every
// drop-down and posts its code, as on the first "Load" after start-up.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/offscreen_qt.h"
#include "exchange/messages.h"
#include "platform/message_queue.h"
#include "tests/support/listing_fixture.h"
#include "toolkit/combo.h"
#include "toolkit/container.h"
#include "toolkit/paint_manager.h"
#include "toolkit/view/qt_ui.h"
#include "window/frame_window.h"
#include "window/lang_text.h"
#include "window/window_messages.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetMs = 20;

// Counts the refresh codes it handles.
class CountingFrame : public window::CK7M24FrameWnd {
  public:
    platform::LRESULT HandleWindowMessage(platform::UINT msg, platform::WPARAM wParam,
                                          platform::LPARAM lParam) override {
        if (msg == window::WM_PARAM_REFRESH) ++refreshes;
        return CK7M24FrameWnd::HandleWindowMessage(msg, wParam, lParam);
    }
    int refreshes = 0;
};

void ClearSelections(toolkit::CControlUI* control) {
    if (auto* combo = dynamic_cast<toolkit::CComboUI*>(control)) {
        combo->SelectItem(-1);  // no notification
        return;
    }
    if (auto* container = dynamic_cast<toolkit::CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i) ClearSelections(container->GetItemAt(i));
    }
}

// Serves the queue until nothing is left in it.
void Drain() {
    int code = 0;
    while (platform::QueueStatus() & (platform::QS_POSTMESSAGE | platform::QS_SENDMESSAGE)) {
        if (!platform::DispatchPending(&code)) return;
    }
}

void BM_LoadToLastRefresh(benchmark::State& state) {
    const std::string skin = std::string(K7_SOURCE_DIR) + "/skin/ConifgENRes";
    toolkit::CPaintManagerUI::SetResourcePath(skin);
    window::LanguageIniPath = skin + "/Language.ini";
    view::QtUi ui;
    auto frame = std::make_unique<CountingFrame>();
    frame->listPorts = [] { return std::vector<std::string>{}; };
    std::unique_ptr<view::WindowView> shown = ui.MakeWindow(*frame, frame->paintManager);
    frame->Create(nullptr, "K7m24", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 0, 0, 0,
                  1400, 800);
    Drain();
    QCoreApplication::processEvents();
    const std::string listing = testsupport::FullListing();
    for (auto _ : state) {
        state.PauseTiming();
        ClearSelections(frame->paintManager.GetRoot());
        frame->commandExchange.ReplaceReceived(listing);
        frame->refreshes = 0;
        Drain();
        state.ResumeTiming();
        const auto start = Clock::now();
        frame->SendMessage(exchange::WM_PARAMS_READ, 0, 0);
        Drain();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        state.counters["refreshes"] = frame->refreshes;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["target_ms"] = kTargetMs;
    state.counters["view_shown"] = shown->isVisible() ? 1 : 0;
    frame->StopWorkThread();
    shown.reset();
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_LoadToLastRefresh)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::UseQuietOffscreenQt();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
