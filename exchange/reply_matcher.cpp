// The reply matcher, the setting-mode notices, the poll timer and the "Login" request.
#include <cstring>
#include <mutex>

#include "exchange/command_exchange.h"
#include "exchange/commands.h"
#include "exchange/line_marks.h"
#include "exchange/messages.h"
#include "platform/terminal_replies.h"

namespace exchange {

namespace {

using platform::kListingFirstLabel;
using platform::kReplyErrorLine;
using platform::kReplyOk;
constexpr std::string_view kCommandList = "AT+LIST";
constexpr std::string_view kLoginAccepted = "enter setting!";
constexpr std::string_view kSettingModeLeft = "Seting Timeout and quit";
constexpr std::string_view kBootPrompt = "'s' key";

}  // namespace

// Searches everything held, not just the newest block, so a marker split over two blocks ("O",
// then "K") is still found. The caller holds rxLock.
bool CommandExchange::HoldsLocked(std::string_view text) const {
    return std::string_view(rxBuf, static_cast<std::size_t>(rxLen)).find(text) !=
           std::string_view::npos;
}

bool CommandExchange::HoldsAnswerLocked(std::string_view answer) const {
    return HoldsAtLineStart(std::string_view(rxBuf, static_cast<std::size_t>(rxLen)), answer,
                            !rxStartCut);
}

void CommandExchange::ClearReceivedLocked() {
    std::memset(rxBuf, 0, static_cast<std::size_t>(rxLen));
    rxLen = 0;
    rxStartCut = false;
    // The echo's held-back bytes (never part of a secret) reach the log now, but the terminal's
    // line goes on: a secret that it sends on past this point (the rest of an echo whose job
    // timed out, once the next job is armed) is still masked.
    const std::string held = echoMask.Release();
    if (!held.empty()) PostLogText(held);
}

// Has to run before the command is written: done afterwards, it could wipe a quick reply. Text or
// a set event left by the previous job would otherwise pass for the new answer.
void CommandExchange::ArmReply(std::int32_t jobType) {
    std::lock_guard<platform::CriticalSection> hold(rxLock);
    currentJobType = jobType;
    replyEvent.Reset();
    ClearReceivedLocked();
}

LRESULT CommandExchange::OnSerialData(const char* bytes, std::size_t count) {
    if (bytes == nullptr || count == 0) return 0;
    std::lock_guard<platform::CriticalSection> hold(rxLock);

    // Secret values never reach the log; the buffer below keeps them for the parser. Text that
    // is not echoed still moves the mask on, which follows the terminal's lines.
    const std::string_view block(bytes, count);
    const std::string shown =
        currentJobType != JOB_NONE ? echoMask.Feed(block) : echoMask.FeedUnshown(block);
    if (!shown.empty()) PostLogText(shown.data(), shown.size());

    // A block larger than the whole buffer leaves only its own newest bytes.
    if (count > kRxTextMax) {
        bytes += count - kRxTextMax;
        count = kRxTextMax;
        rxStartCut = true;
    }
    std::size_t held = static_cast<std::size_t>(rxLen);
    if (held + count > kRxTextMax) {
        const std::size_t drop = held + count - kRxTextMax;
        std::memmove(rxBuf, rxBuf + drop, held - drop);
        held -= drop;
        rxStartCut = true;
    }
    std::memcpy(rxBuf + held, bytes, count);
    // Only the new bytes can hold zero bytes: the old text was cleaned when it arrived.
    for (std::size_t i = held; i < held + count; ++i) {
        if (rxBuf[i] == '\0') rxBuf[i] = ' ';
    }
    rxLen = static_cast<std::int32_t>(held + count);
    rxBuf[rxLen] = '\0';

    MatchReply();

    if (HoldsLocked(kSettingModeLeft)) {
        PostGroup(false, GROUP_SETTING_MODE);
    } else if (HoldsLocked(kBootPrompt)) {
        currentJobType = JOB_HANDSHAKE;
        host.SetTimer(TIMER_S_KEY_POLL, kBootPromptPollPeriodMs);
        ClearReceivedLocked();
    }
    return 0;
}

// Called with rxLock held.
void CommandExchange::MatchReply() {
    const auto done = [this] {
        replyEvent.Set();
        currentJobType = JOB_NONE;
    };
    // The answers count only where a line begins, so a value or the echo of the command never
    // completes a reply.
    const bool ok = HoldsAnswerLocked(kReplyOk);
    const bool error = HoldsAnswerLocked(kReplyErrorLine);
    switch (currentJobType) {
        case JOB_HANDSHAKE:
            if (HoldsLocked(kCommandList)) {
                host.KillTimer(TIMER_S_KEY_POLL);
                PostGroup(true, GROUP_SETTING_MODE);
                currentJobType = JOB_NONE;  // no job waits for the handshake
            }
            break;
        case JOB_READ_ALL:
            if (HoldsLocked(kListingFirstLabel) && ok) done();
            break;
        case JOB_WRITE:
        case JOB_VERSION:
        case JOB_PIN:
        case JOB_RAW:
        case JOB_SIGNAL_RETRY:
        case JOB_READ_LOG:
            if (ok || error) done();
            break;
        case JOB_LOGIN:
            if (HoldsLocked(kLoginAccepted)) {
                PostGroup(true, GROUP_SETTING_MODE);
                done();
            } else if (error) {
                done();
            }
            break;
        case JOB_FACTORY:
            if (ok) {
                done();
                AddJob(FactoryFollowUpJob());
            } else if (error) {
                currentJobType = JOB_NONE;  // the work thread waits out its time-out
            }
            break;
        case JOB_SAVE_FILE:
        case JOB_LOAD_FILE: {
            const bool listing = HoldsLocked(kListingFirstLabel);
            if (listing && ok) {
                done();
            } else if (!listing && error) {
                currentJobType = JOB_NONE;
            }
            break;
        }
        case JOB_QUIT:
            if (ok) {
                done();
                PostGroup(false, GROUP_SETTING_MODE);
            }
            break;
        case JOB_FIND_NET_MODE:
            if (ok) done();
            break;
        case JOB_SIGNAL:
            if (ok) {
                done();
            } else if (error) {
                done();
                AddJob(MakeJob(JOB_SIGNAL_RETRY));
            }
            break;
        default:  // JOB_NONE, 14 and anything else
            break;
    }
}

void CommandExchange::WindowTimerProc(platform::UINT_PTR id) {
    if (id == TIMER_S_KEY_POLL) {
        // The UI thread never waits on the line: a poll it cannot take now is skipped, the
        // next tick tries again.
        host.Port().WriteBytesNow(kPollRequest.data(), static_cast<int>(kPollRequest.size()));
    } else if (id == TIMER_INIT_VALUE) {
        host.InitValue();
        host.KillTimer(TIMER_INIT_VALUE);
    }
}

void CommandExchange::Login() {
    {
        std::lock_guard<platform::CriticalSection> hold(rxLock);
        ClearReceivedLocked();
    }
    host.KillTimer(TIMER_S_KEY_POLL);
    host.Port().WriteBytesNow(kLoginRequest.data(), static_cast<int>(kLoginRequest.size()));
    PostLogText(host.GetLangText("ComSend", "send", "") + ":" + std::string(kLoginRequest) +
                "\r\n");
    std::lock_guard<platform::CriticalSection> hold(rxLock);
    currentJobType = JOB_LOGIN;
}

}  // namespace exchange
