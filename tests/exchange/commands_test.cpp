// The bytes of every command and the reply waits of every job type.
#include "exchange/commands.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace exchange {
namespace {

struct JobRow {
    std::int32_t jobType;
    std::int32_t value;  // the type's number on the protocol side
    const char* command;
    int baseWaitMs;
};

// The jobs table, byte for byte: letter case and line ends are part of the protocol.
const JobRow kJobs[] = {
    {JOB_READ_ALL, 1, "AT+SHOW\r\n", 24000},
    {JOB_FACTORY, 4, "AT+FACTORY\r\n", 5000},
    {JOB_SAVE_FILE, 5, "\r\nAT+SHOW\r\n", 24000},
    {JOB_LOAD_FILE, 6, "\r\nAT+SHOW\r\n", 24000},
    {JOB_QUIT, 7, "at+quit\r\n", 5000},
    {JOB_FIND_NET_MODE, 8, "AT+FINDNETMODE\r\n", 5000},
    {JOB_VERSION, 9, "At+VER\r\n", 5000},
    {JOB_PIN, 10, "At+CPIN?\r\n", 5000},
    {JOB_SIGNAL, 11, "At+CSQ\r\n", 5000},
    {JOB_SIGNAL_RETRY, 12, "At+CSQ\r\n", 5000},
    {JOB_READ_LOG, 13, "at+READFILELOG\r\n", 24000},
};

TEST(JobTable, FixedCommandsAndWaits) {
    for (const JobRow& row : kJobs) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(row.jobType, row.value);
        const WorkerJob job = MakeJob(row.jobType);
        EXPECT_EQ(job.jobType, row.jobType);
        EXPECT_EQ(job.command, row.command);
        EXPECT_TRUE(job.paramName.empty());
        EXPECT_TRUE(job.newValue.empty());
        EXPECT_EQ(BaseReplyMs(row.jobType), row.baseWaitMs);
    }
}

TEST(JobTable, BuiltCommands) {
    const WorkerJob write = WriteJob("LORA ID", "AT+LID", "1234");
    EXPECT_EQ(write.jobType, JOB_WRITE);
    EXPECT_EQ(write.command, "AT+LID=1234\r\n");
    EXPECT_EQ(write.paramName, "LORA ID");
    EXPECT_EQ(write.newValue, "1234");
    EXPECT_EQ(BaseReplyMs(JOB_WRITE), 5000);
    // An empty value is still a write of the empty text.
    EXPECT_EQ(WriteJob("x", "AT+APN", "").command, "AT+APN=\r\n");

    const WorkerJob follow = FactoryFollowUpJob();
    EXPECT_EQ(follow.jobType, JOB_READ_ALL);
    EXPECT_EQ(follow.command, "\r\nAT+SHOW\r\n");

    // A file save keeps the path it was queued for.
    const WorkerJob save = SaveFileJob("/home/user/K7m24 copy.cfg");
    EXPECT_EQ(save.jobType, JOB_SAVE_FILE);
    EXPECT_EQ(save.command, "\r\nAT+SHOW\r\n");
    EXPECT_TRUE(save.paramName.empty());
    EXPECT_EQ(save.newValue, "/home/user/K7m24 copy.cfg");

    const WorkerJob raw = RawJob("xAT+RESET");
    EXPECT_EQ(raw.jobType, JOB_RAW);
    EXPECT_EQ(raw.command, "xAT+RESET\r\n");
    EXPECT_EQ(BaseReplyMs(JOB_RAW), 5000);
}

TEST(JobTable, ClockCommand) {
    std::tm time{};
    time.tm_year = 2020 - 1900;
    time.tm_mon = 5;
    time.tm_mday = 18;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 3;
    EXPECT_EQ(ClockText(time), "2020/06/18,09:05:03");
    const WorkerJob clock = ClockJob(time);
    EXPECT_EQ(clock.jobType, JOB_WRITE);
    EXPECT_EQ(clock.command, "AT+EXCCLK=\"2020/06/18,09:05:03\",5\r\n");
    EXPECT_TRUE(clock.paramName.empty());
    EXPECT_TRUE(clock.newValue.empty());

    // A five-digit year is formatted whole, not cut.
    time.tm_year = 12345 - 1900;
    EXPECT_EQ(ClockText(time), "12345/06/18,09:05:03");
}

TEST(TimeoutFactor, ByBaudRate) {
    const std::pair<int, int> rows[] = {{115200, 1}, {19200, 1}, {9600, 1}, {4800, 2}, {2400, 4},
                                        {1200, 8},   {300, 32},  {0, 1},    {-9600, 1}};
    for (const auto& [baud, factor] : rows) {
        EXPECT_EQ(TimeoutFactorFor(baud), factor) << baud;
    }
}

}  // namespace
}  // namespace exchange
