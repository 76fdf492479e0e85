// The work thread: one job at a time, its reply wait and its result step, and the UI-thread side
// of the results it hands over.
#include <mutex>
#include <string>

#include "exchange/command_exchange.h"
#include "exchange/commands.h"
#include "exchange/messages.h"

namespace exchange {

namespace {

constexpr std::string_view kOk = "OK";
constexpr std::string_view kOkLine = "OK\r\n";
// How long a write's result waits for the line end of an "OK" that completed it, and how often
// it looks.
constexpr int kLineEndGraceMs = 500;
constexpr int kLineEndPollMs = 10;
constexpr std::string_view kErrorLine = "ERROR\r\n";
constexpr std::string_view kNetModeLabel = "+FINDNETMODE:";

}  // namespace

unsigned CommandExchange::WorkerJobThreadProc() {
    // Without a window there is nothing to hand results to and no one to set stopEvent.
    if (!platform::IsWindow(host.Window())) return 0;
    WorkerJob job;
    for (;;) {
        if (stopEvent.Wait(kStopPollMs)) return 0;

        if (!PopJob(job)) {
            if (!IdleNotified && DeviceLoggedIn() && host.Port().PortOpen() &&
                SendToWindow(WM_ENABLE_GROUP, 1, GROUP_QUEUE_IDLE)) {
                IdleNotified = true;
            }
            continue;
        }

        IdleNotified = false;
        // A hand-over given up because the program is ending ends the job here: nothing more is
        // written to the terminal.
        if (!SendToWindow(WM_ENABLE_GROUP, 0, GROUP_QUEUE_IDLE) && stopEvent.IsSet()) continue;
        if (!SendToWindow(WM_STOP_POLL_TIMER, 0, 0) && stopEvent.IsSet()) continue;

        ArmReply(job.jobType);
        // The terminal gets the command as it is; the log never shows a secret value.
        PostLogText(host.GetLangText("ComSend", "send", "") + ":" + MaskSecrets(job.command));
        const int waitMs = ReplyWaitMs(job.jobType);
        host.Port().WriteBytes(job.command.data(), static_cast<int>(job.command.size()));

        // The wait also gives up when the program ends, so closing the window never waits out a
        // reply; nothing is logged or stored for the reply that did not come.
        const int woken = platform::Event::WaitFirst(stopEvent, replyEvent, waitMs);
        if (woken == 0) return 0;
        if (woken < 0) {
            // The job type stays armed, so a late reply still completes it.
            PostLogText(host.GetLangText("WorkerJobThreadProc", "OutTime", "\r\n"));
            continue;
        }
        RunResultStep(job);
    }
}

void CommandExchange::RunResultStep(WorkerJob& job) {
    switch (job.jobType) {
        case JOB_READ_ALL: {
            const bool listing =
                ReadReceived([](std::string_view text) { return text.size() > kMinListingLength; });
            if (listing) SendToWindow(WM_PARAMS_READ, 0, 0);
            break;
        }
        case JOB_WRITE:
        case JOB_FACTORY: {
            bool ok = false;
            bool error = false;
            // The reply completes on "OK" alone, while its line end may still be on its way in the
            // terminal's next block: give it a moment, or a confirmed write would go unstored.
            for (int waitedMs = 0;; waitedMs += kLineEndPollMs) {
                bool lineEndDue = false;
                {
                    // Answers at the start of a line only: the echo of a write never decides it.
                    std::lock_guard<platform::CriticalSection> hold(rxLock);
                    ok = HoldsAnswerLocked(kOkLine);
                    error = HoldsAnswerLocked(kErrorLine);
                    lineEndDue = !ok && !error && HoldsAnswerLocked(kOk);
                }
                if (!lineEndDue || waitedMs >= kLineEndGraceMs) break;
                if (stopEvent.Wait(kLineEndPollMs)) return;
            }
            const bool write = job.jobType == JOB_WRITE;
            std::string line;
            if (ok) {
                line = host.GetLangText("WorkerJobThreadProc",
                                        write ? "SaveSuccess" : "FactorySuccess", "\r\n");
                if (write) SendToWindow(WM_JOB_RESULT, JOB_WRITE, reinterpret_cast<LPARAM>(&job));
            }
            // Independent of the success test: a reply with both stores the value and still
            // reports the error.
            if (error) {
                line = host.GetLangText("WorkerJobThreadProc", write ? "SaveError" : "FactoryError",
                                        "\r\n");
            }
            if (!line.empty()) PostLogText(line);
            break;
        }
        case JOB_SAVE_FILE:
            host.SaveToFile(job.newValue);
            break;
        case JOB_LOAD_FILE:
        case JOB_FIND_NET_MODE:
            SendToWindow(WM_JOB_RESULT, static_cast<WPARAM>(job.jobType),
                         reinterpret_cast<LPARAM>(&job));
            break;
        case JOB_QUIT:
            SendToWindow(WM_ENABLE_GROUP, 0, GROUP_SETTING_MODE);
            break;
        default:  // the reply is in the log through the matcher's echo
            break;
    }
}

LRESULT CommandExchange::OnJobResult(WPARAM jobType, LPARAM lParam) {
    const auto* job = reinterpret_cast<const WorkerJob*>(lParam);
    switch (static_cast<std::int32_t>(jobType)) {
        case JOB_WRITE:
            // The clock job names no parameter and stores nothing.
            if (job != nullptr && !job->paramName.empty()) {
                host.StoreConfirmedValue(job->paramName, job->newValue);
            }
            break;
        case JOB_LOAD_FILE:
            host.LoadFileReplyArrived();
            break;
        case JOB_FIND_NET_MODE:
            ShowNetMode();
            break;
        default:
            break;
    }
    return 0;
}

LRESULT CommandExchange::OnStopPollTimer() {
    host.KillTimer(TIMER_S_KEY_POLL);
    return 0;
}

void CommandExchange::ShowNetMode() {
    std::string value;
    bool found = false;
    ReadReceived([&](std::string_view text) {
        if (text.size() > static_cast<std::size_t>(kMaxNetModeReply)) return;
        const std::size_t label = text.find(kNetModeLabel);
        if (label == std::string_view::npos) return;
        const std::size_t start = label + kNetModeLabel.size();
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) return;
        value = text.substr(start, end - start);
        found = true;
    });
    // Shown whole: the reply is at most 100 bytes, so the value is too.
    if (found) host.SetControlText("FINDNETMODE", value);
}

}  // namespace exchange
