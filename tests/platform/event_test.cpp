// Manual-reset events: state, timed waits, the poll descriptor and the wait for the first of two.
#include "platform/event.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>

namespace platformtest {
namespace {

using platform::Event;

// A timeout of 0 makes poll return at once with the number of ready descriptors, so this samples
// the state without waiting.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

TEST(Events, StaySetUntilReset) {
    Event event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0));
    EXPECT_FALSE(Readable(event.Fd()));
    event.Set();
    event.Set();  // setting twice is one set
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0)) << "manual reset: a wait does not clear it";
    EXPECT_TRUE(Readable(event.Fd()));
    // One reset must undo both sets above; if they added up, the descriptor would still be
    // readable here.
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(Readable(event.Fd()));
    // Resetting a clear event must return at once and leave it clear.
    event.Reset();
    EXPECT_FALSE(Readable(event.Fd()));
}

TEST(Events, TimedWaitEndsOnTimeOutOrWhenAnotherThreadSets) {
    Event event;
    EXPECT_FALSE(event.Wait(20));
    // The thread may set the event before or during the wait below; both orders pass, because the
    // event stays set.
    std::thread setter([&] { event.Set(); });
    EXPECT_TRUE(event.Wait(10000));
    setter.join();
    EXPECT_TRUE(event.Wait(-1));
}

// The expected result is 0 or 1 for the event that is set, or -1 when the time runs out with
// neither set.
struct FirstCase {
    bool first;
    bool second;
    int expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FirstCase.
void PrintTo(const FirstCase& c, std::ostream* os) {
    *os << c.first << "/" << c.second;
}

class WaitFirst : public ::testing::TestWithParam<FirstCase> {};

TEST_P(WaitFirst, ReportsTheOneThatIsSet) {
    Event a;
    Event b;
    if (GetParam().first) a.Set();
    if (GetParam().second) b.Set();
    EXPECT_EQ(Event::WaitFirst(a, b, 0), GetParam().expected);
    // The same answer again shows that the first call did not clear the event; with neither set,
    // this call has to time out.
    EXPECT_EQ(Event::WaitFirst(a, b, 20), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Events, WaitFirst,
                         ::testing::Values(FirstCase{false, false, -1}, FirstCase{true, false, 0},
                                           FirstCase{false, true, 1},
                                           FirstCase{true, true, 0}),  // first wins
                         [](const auto& info) {
                             // Test names must be unique within the suite, and the four
                             // combinations each get their own.
                             const auto& c = info.param;
                             return std::string(c.first && c.second ? "Both"
                                                : c.first           ? "FirstOnly"
                                                : c.second          ? "SecondOnly"
                                                                    : "Neither");
                         });

TEST(Events, WaitFirstWakesWhenEitherIsSetLater) {
    for (int which = 0; which < 2; ++which) {
        Event a;
        Event b;
        std::thread setter([&] { (which == 0 ? a : b).Set(); });
        // With no time limit, a wake-up missed for either event would hang the test here.
        EXPECT_EQ(Event::WaitFirst(a, b, -1), which);
        // The thread holds references to this round's events, so it must be joined before they are
        // destroyed.
        setter.join();
    }
}

}  // namespace
}  // namespace platformtest
