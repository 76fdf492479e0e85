// Every window message number the main window can receive, in one list, and the build's proof
// that no two are the same. Each owner keeps its own messages in its own header (the platform,
// the toolkit, the serial port, the command exchange, the window); only this layer sees them all.
// A new message belongs in this list.
//
// Helper windows that the toolkit's view makes for itself (the modal runner) have private
// messages of their own: no other code posts to those handles, so their numbers cannot collide
// with these.
#include <array>

#include "exchange/messages.h"
#include "platform/win_types.h"
#include "serial/serial_messages.h"
#include "toolkit/window_wnd.h"
#include "window/window_messages.h"

namespace window {
namespace {

constexpr std::array kMainWindowMessages = {
    // The window system's own.
    platform::WM_NULL,
    platform::WM_CREATE,
    platform::WM_DESTROY,
    platform::WM_CLOSE,
    platform::WM_QUIT,
    platform::WM_NCHITTEST,
    toolkit::WM_NCLBUTTONDOWN,
    platform::WM_NCLBUTTONDBLCLK,
    platform::WM_TIMER,
    platform::WM_SYSCOMMAND,
    // The serial port's notices to its owner.
    serial::WM_SERIAL_BREAK,
    serial::WM_SERIAL_CTS,
    serial::WM_SERIAL_ERROR,
    serial::WM_SERIAL_RING,
    serial::WM_SERIAL_RXFLAG,
    serial::WM_SERIAL_DATA,
    // The command exchange's.
    exchange::WM_ADD_LOG,
    exchange::WM_PARAMS_READ,
    exchange::WM_ENABLE_GROUP,
    exchange::WM_JOB_RESULT,
    exchange::WM_STOP_POLL_TIMER,
    // The window's own.
    WM_PARAM_REFRESH,
    WM_SAVE_TO_FILE,
    WM_LOAD_FROM_FILE,
    WM_INIT_VALUE,
    WM_CHANGE_LANGUAGE,
};

template <std::size_t N>
constexpr bool AllDifferent(const std::array<platform::UINT, N>& numbers) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (numbers[i] == numbers[j]) return false;
        }
    }
    return true;
}

static_assert(AllDifferent(kMainWindowMessages), "two window messages share a number");

}  // namespace
}  // namespace window
