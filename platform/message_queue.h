// Window handles and the per-thread message queue.
//
// Every thread that creates a window handle owns it; messages to the handle are handled on that
// thread. PostMessage queues and returns at once; posted messages are handled first in, first out.
// SendMessage on the owning thread calls the handler directly; from another thread it blocks until
// the owning thread has handled it. While a thread waits in a cross-thread send it keeps serving
// messages sent to it, so two threads sending to each other never deadlock. Sent messages are
// served before posted ones. Timers fire from the loop of the owning thread, never re-entrantly.
#pragma once

#include <functional>

#include "platform/event.h"
#include "platform/win_types.h"

namespace platform {

class MessageHandler {
  public:
    virtual ~MessageHandler() = default;
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

struct WindowRecord;
using HWND = WindowRecord*;

// Creates a handle owned by the calling thread; messages go to handler until it is destroyed.
HWND CreateWindowHandle(MessageHandler* handler);
// Drops the handle: later messages to it are discarded and sends return 0. Owning thread only.
void DestroyWindowHandle(HWND hwnd);
bool IsWindow(HWND hwnd);

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Like SendMessage, but gives up once giveUp is set, unless the owner has already begun to handle
// the message (then it waits for the end of that handling, which cannot stall on this thread).
// True and *result set when the message was handled; false when it was given up (and when hwnd
// is no window; *result is then 0).
bool SendMessageUnless(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const Event& giveUp,
                       LRESULT* result = nullptr);

// Posts WM_QUIT to the calling thread's queue.
void PostQuitMessage(int exitCode);

// Timers: a timer procedure called on the handle's owning thread every elapseMs. Setting an id that
// exists replaces it (new period, new procedure, counting from now). A timer whose procedure is
// running does not fire again until it has returned. Periods under 10 ms count as 10 ms; without
// a procedure the handle's handler gets WM_TIMER with the id as wParam. Both calls work from any
// thread; the timer still fires on the owning thread.
using TIMERPROC = void (*)(HWND hwnd, UINT msg, UINT_PTR id, DWORD timeMs);
bool SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
bool KillTimer(HWND hwnd, UINT_PTR id);

// The calling thread's message loop: serves sent and posted messages and timers until WM_QUIT,
// and returns its exit code. Uses the installed loop driver when there is one.
int RunMessageLoop();
// A nested loop (a modal box, a dialog): serves both kinds of messages and timers until done()
// turns true or WM_QUIT arrives (WM_QUIT is then left in the queue for the outer loop). done() is
// asked after each pass and at least every 10 ms, so another thread may turn it.
void RunNestedLoop(const std::function<bool()>& done);
// Serves everything that is due now without blocking. False when WM_QUIT was taken out of the
// queue; *exitCode then holds its code.
bool DispatchPending(int* exitCode);
// What waits in the calling thread's queue now: any of QS_POSTMESSAGE (posted messages or
// WM_QUIT), QS_SENDMESSAGE (messages sent from other threads) and QS_TIMER (a timer is due).
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_SENDMESSAGE = 0x0040;
UINT QueueStatus();
// A descriptor of the calling thread's queue that polls readable whenever DispatchPending has
// work (a message sent or posted, a timer due). Lets another event loop serve the queue.
int QueueWaitFd();

// Another event loop (the GUI's) that serves this thread's queue in place of the plain loop.
class LoopDriver {
  public:
    virtual ~LoopDriver() = default;
    virtual int Run() = 0;
    virtual void RunNested(const std::function<bool()>& done) = 0;
};
// For the calling thread; null restores the plain loop.
void SetLoopDriver(LoopDriver* driver);

// Milliseconds of a steady clock (timer procedure's time argument, pacing).
DWORD TickCount();
// Pauses the calling thread.
void Sleep(unsigned ms);

}  // namespace platform
