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
#include <vector>

#include "bench/offscreen_qt.h"
#include "catalogue/listing_parser.h"
#include "catalogue/param_table.h"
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

// A listing of every parameter with the values of the full listing changed: small numbers
// stepped to the next, texts lengthened, so that nearly every control shows something else.
std::string OtherListing() {
    catalogue::ParamMap params;
    catalogue::BuildParamTable(params);
    catalogue::ParseParamList(testsupport::FullListing(), params);
    std::string listing = "AT+SHOW\r\nAccess Point Name:other.apn";
    for (const auto& [name, rec] : params) {
        if (rec.listingPrefix.empty() || name == "Access Point Name") continue;
        std::string value = rec.value;
        if (!value.empty() && value.size() < 3 &&
            value.find_first_not_of("0123456789") == std::string::npos) {
            value = std::to_string((std::stoi(value) + 1) % 4);
        } else if (rec.controlType == catalogue::kEdit) {
            value += "x";
        }
        const std::string_view label = std::string_view(rec.listingPrefix).starts_with("\r\n")
                                           ? std::string_view(rec.listingPrefix).substr(2)
                                           : std::string_view(rec.listingPrefix);
        listing += "\r\n" + std::string(label) + value;
    }
    return listing + "\r\nOK\r\n";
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
    const std::string listings[2] = {testsupport::FullListing(), OtherListing()};
    // How many controls the two listings show differently: the work each fill does.
    auto shown = [] {
        std::vector<std::string> states;
        for (const auto& [name, rec] : program->frame->params) {
            states.push_back(std::to_string(program->frame->paramControls.ComboSelection(name)) +
                             program->frame->paramControls.ControlText(name) +
                             program->frame->paramControls.BackgroundImage(name));
        }
        return states;
    };
    program->Parse(listings[0]);
    program->frame->UpdateParamControls();
    Serve();
    const std::vector<std::string> first = shown();
    program->Parse(listings[1]);
    program->frame->UpdateParamControls();
    Serve();
    const std::vector<std::string> second = shown();
    int changed = 0;
    for (std::size_t i = 0; i < first.size(); ++i) changed += first[i] != second[i] ? 1 : 0;
    state.counters["changed"] = changed;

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

}  // namespace

int main(int argc, char** argv) {
    benchsupport::UseQuietOffscreenQt();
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
