// Showing a listing in the controls ("Load") and writing the changed controls back ("Save") in
// the real main window with the real skins and the Qt view attached, on Qt's offscreen platform
// when there is no display. Target: each under 5 ms.
//
// The fill alternates between two listings, so that every drop-down, edit and switch that the
// two differ in changes each time (with its notification and its widget update); the write-back
// runs over controls that differ from the stored values in a few places, as after a user's edits.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/listing_parser.h"
#include "exchange/worker_job.h"
#include "platform/message_queue.h"
#include "tests/support/listing_fixture.h"
#include "toolkit/combo.h"
#include "toolkit/paint_manager.h"
#include "toolkit/view/qt_ui.h"
#include "window/frame_window.h"
#include "window/lang_text.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// The first listing's values, shifted where a drop-down or a switch can show it.
std::string OtherListing(const std::string& listing) {
    std::string other = listing;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{":0\r\n", ":1\r\n"},
                                   {":1\r\n", ":2\r\n"},
                                   {": 0\r\n", ": 1\r\n"},
                                   {"DCTCP", "DCUDP"},
                                   {"9600", "115200"}}) {
        other = Replace(other, from, to);
    }
    return other;
}

void Serve() {
    int code = 0;
    while (platform::QueueStatus() & (platform::QS_POSTMESSAGE | platform::QS_SENDMESSAGE)) {
        if (!platform::DispatchPending(&code)) return;
    }
    QCoreApplication::processEvents();
}

struct Program {
    explicit Program(const std::string& skin) {
        toolkit::CPaintManagerUI::SetResourcePath(skin);
        window::LanguageIniPath = skin + "/Language.ini";
        frame = new window::CK7M24FrameWnd;
        frame->configPath = (std::filesystem::temp_directory_path() / "k7bench-none.ini").string();
        frame->listPorts = [] { return std::vector<std::string>{"COM1"}; };
        view = ui.MakeWindow(*frame, frame->paintManager);
        frame->Create(nullptr, "K7m24", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 0, 0,
                      0, 1400, 800);
        frame->ShowWindow();
        for (int i = 0; i < 20; ++i) Serve();
    }
    ~Program() {
        delete frame;
        view.reset();
    }
    void Parse(const std::string& listing) { catalogue::ParseParamList(listing, frame->params); }
    void DropJobs() {
        exchange::WorkerJob job;
        while (frame->commandExchange.PopJob(job)) {
        }
    }

    view::QtUi ui;
    window::CK7M24FrameWnd* frame = nullptr;
    std::unique_ptr<view::WindowView> view;
};

Program* program = nullptr;

void BM_UpdateParamControls(benchmark::State& state) {
    const std::string listings[2] = {testsupport::FullListing(),
                                     OtherListing(testsupport::FullListing())};
    int which = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program->Parse(listings[which]);
        which ^= 1;
        state.ResumeTiming();
        const auto start = Clock::now();
        program->frame->UpdateParamControls();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        Serve();  // the refresh codes and the view's repaint, outside the measure
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateParamControls)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QueueChangedParams(benchmark::State& state) {
    program->Parse(testsupport::FullListing());
    program->frame->UpdateParamControls();
    Serve();
    // A few edits of the user's: an edit, a drop-down and a switch.
    program->frame->paramControls.SetControlText("Access Point Name", "bench.apn");
    program->frame->paramControls.ComboSelect("Debug Level", 0);
    program->frame->SetSwitchImage("Lora2COM", true);
    Serve();
    std::size_t jobs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        program->frame->QueueChangedParams();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        jobs = program->frame->commandExchange.QueuedJobs();
        program->DropJobs();
        Serve();
        state.ResumeTiming();
    }
    state.counters["jobs"] = static_cast<double>(jobs);
}
BENCHMARK(BM_QueueChangedParams)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

QtMessageHandler standardHandler = nullptr;

void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("This plugin does not support")) return;
    if (standardHandler != nullptr) standardHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(DropPlatformNoise);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // K7M24_BENCH_SKIN=ConifgRes measures the Chinese skin.
    const char* skin = getenv("K7M24_BENCH_SKIN");
    Program made(std::string(K7_SOURCE_DIR) + "/skin/" + (skin != nullptr ? skin : "ConifgENRes"));
    program = &made;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
