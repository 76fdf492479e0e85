// Construction, the queue operations, the state accessors and the message dispatch.
#include "exchange/command_exchange.h"

#include <cstring>
#include <memory>

#include "exchange/messages.h"
#include "serial/serial_messages.h"

namespace exchange {

namespace {

// wParam the bytes, lParam their count.
constexpr platform::UINT kSerialDataMessage = serial::WM_SERIAL_DATA;

}  // namespace

CommandExchange::CommandExchange(ExchangeHost& host, ExchangeTimings timings)
    : host(host), timings(timings) {}

// The job is queued before the host is asked, so a false return means no work thread was reported,
// not that the job was refused.
bool CommandExchange::AddJob(const WorkerJob& job) {
    jobs.Add(job);
    return host.HasWorkThread();
}

bool CommandExchange::PopJob(WorkerJob& job) {
    return jobs.Pop(&job);
}

void CommandExchange::ClearJobs() {
    jobs.Clear();
}

std::size_t CommandExchange::QueuedJobs() const {
    return jobs.Size();
}

std::int32_t CommandExchange::CurrentJobType() const {
    std::lock_guard<platform::CriticalSection> hold(rxLock);
    return currentJobType;
}

// The factor is read at each call, so the wait follows the last opening of the port: at factor 2,
// a base of 500 ms becomes 1000.
int CommandExchange::ReplyWaitMs(std::int32_t jobType) const {
    return BaseReplyMs(jobType, timings.longReplyMs, timings.shortReplyMs) * TimeoutFactor();
}

void CommandExchange::ReplaceReceived(std::string_view text) {
    std::lock_guard<platform::CriticalSection> hold(rxLock);
    // The cap leaves room for the zero byte: 20000 bytes are cut to 15999, and the zero goes to
    // the last index, 15999.
    const std::size_t length = text.size() < kRxTextMax ? text.size() : kRxTextMax;
    if (length > 0) std::memcpy(rxBuf, text.data(), length);
    rxBuf[length] = '\0';
    rxLen = static_cast<std::int32_t>(length);
    rxStartCut = false;
}

void CommandExchange::PostLogText(const char* text, std::size_t length) {
    if (text == nullptr) return;
    // Never more than the text holds: it ends at its first zero byte.
    PostCopy(text, length == 0 ? std::strlen(text) : strnlen(text, length));
}

void CommandExchange::PostLogText(std::string_view text) {
    // strnlen stops at an embedded zero, so a five-byte text with a zero as its third byte posts
    // only two.
    PostCopy(text.data(), text.empty() ? 0 : strnlen(text.data(), text.size()));
}

void CommandExchange::PostCopy(const char* text, std::size_t count) {
    auto copy = std::make_unique<char[]>(count + 1);
    if (count > 0) std::memcpy(copy.get(), text, count);
    copy[count] = '\0';
    // Ownership passes with the message. If the post fails, copy still owns the block and frees it
    // on return; after a successful post the UI thread may already have freed it, so nothing here
    // may read it again.
    if (platform::PostMessage(host.Window(), WM_ADD_LOG, reinterpret_cast<WPARAM>(copy.get()),
                              static_cast<LPARAM>(count))) {
        copy.release();  // the window's WM_ADD_LOG takes it over
    }
}

std::string TakeLogText(WPARAM wParam) {
    // Frees with delete[], matching the array allocation in PostCopy, so the text of each
    // WM_ADD_LOG may be taken only once.
    std::unique_ptr<char[]> text(reinterpret_cast<char*>(wParam));
    return text ? std::string(text.get()) : std::string();
}

bool CommandExchange::HandleMessage(platform::UINT msg, WPARAM wParam, LPARAM lParam,
                                    LRESULT* result) {
    switch (msg) {
        // A negative count becomes 0, since the cast to size_t would turn it into a huge length.
        case kSerialDataMessage:
            *result = OnSerialData(reinterpret_cast<const char*>(wParam),
                                   lParam > 0 ? static_cast<std::size_t>(lParam) : 0);
            return true;
        case WM_JOB_RESULT:
            *result = OnJobResult(wParam, lParam);
            return true;
        case WM_STOP_POLL_TIMER:
            *result = OnStopPollTimer();
            return true;
        default:
            return false;
    }
}

bool CommandExchange::SendToWindow(platform::UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT ignored = 0;
    return platform::SendMessageUnless(host.Window(), msg, wParam, lParam, stopEvent, &ignored);
}

// Posted, not sent: the caller goes on without waiting for the window to switch the buttons.
void CommandExchange::PostGroup(bool on, int group) {
    platform::PostMessage(host.Window(), WM_ENABLE_GROUP, on ? 1 : 0, group);
}

}  // namespace exchange
