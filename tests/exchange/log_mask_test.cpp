// Secret values kept out of the log: the six secret parameters' labels and commands, the value
// masked up to its line end, whatever blocks the text arrives in.
#include "exchange/log_mask.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace exchange {
namespace {

struct MaskRow {
    const char* name;
    std::string text;
    std::string shown;
};

void PrintTo(const MaskRow& row, std::ostream* out) {
    *out << row.name;
}

const std::string kMask = "******";

const MaskRow kRows[] = {
    // The listing labels of the six secret parameters.
    {"PppPassword", "\r\nPPP Authentication Password:card\r\n",
     "\r\nPPP Authentication Password:" + kMask + "\r\n"},
    {"MqttPassword", "MQTT Password:mqtt0001\r\n", "MQTT Password:" + kMask + "\r\n"},
    {"SmsConfigurePassword", "\r\nDTU SMS configure password:1234\r\n",
     "\r\nDTU SMS configure password:" + kMask + "\r\n"},
    {"SmsDaemonPassword", "\r\nSms Daemon Password:SMSPPP\r\n",
     "\r\nSms Daemon Password:" + kMask + "\r\n"},
    {"OnLineData", "\r\nData Daemon PPP On Password:DONPPP\r\n",
     "\r\nData Daemon PPP On Password:" + kMask + "\r\n"},
    {"OfflineData", "\r\nData Daemon PPP Off Password:DOFFPPP\r\n",
     "\r\nData Daemon PPP Off Password:" + kMask + "\r\n"},
    // Their write commands, as sent and as echoed.
    {"PasswordCommand", "AT+PASSWORD=secret\r\n", "AT+PASSWORD=" + kMask + "\r\n"},
    {"MqttPasswordCommand", "AT+MQTTPASSWORD=p\r\n", "AT+MQTTPASSWORD=" + kMask + "\r\n"},
    {"SmsConfigureCommand", "AT+SMSCPW=1234\r\n", "AT+SMSCPW=" + kMask + "\r\n"},
    {"SmsDaemonCommand", "AT+SMSDPSWD=x y\r\n", "AT+SMSDPSWD=" + kMask + "\r\n"},
    {"OnLineCommand", "AT+DONPSWD=on\r\n", "AT+DONPSWD=" + kMask + "\r\n"},
    {"OfflineCommand", "AT+DOFFPSWD=off\r\n", "AT+DOFFPSWD=" + kMask + "\r\n"},
    {"CommandInALogLine", "send:AT+PASSWORD=secret\r\n", "send:AT+PASSWORD=" + kMask + "\r\n"},
    {"LetterCaseOfTheCommand", "at+Password=secret\r\n", "at+Password=" + kMask + "\r\n"},
    // Everything else passes unchanged.
    {"OtherValues", "\r\nMQTT User Name:device0001\r\nAT+APN=CMNET\r\nOK\r\n",
     "\r\nMQTT User Name:device0001\r\nAT+APN=CMNET\r\nOK\r\n"},
    {"EmptyValue", "MQTT Password:\r\nMQTT User Name:u\r\n",
     "MQTT Password:\r\nMQTT User Name:u\r\n"},
    {"NearMisses", "PPP Authentication User Id:card\r\nMQTT Passwords:x\r\nAT+PASSWORD x\r\n",
     "PPP Authentication User Id:card\r\nMQTT Passwords:x\r\nAT+PASSWORD x\r\n"},
    {"CommandWithoutValue", "AT+PASSWORD?\r\nOK\r\n", "AT+PASSWORD?\r\nOK\r\n"},
    // Where a value ends, and what a value may hold.
    {"LineFeedAloneEndsIt", "Sms Daemon Password:abc\nnext",
     "Sms Daemon Password:" + kMask + "\nnext"},
    {"CarriageReturnAloneEndsIt", "AT+SMSCPW=12\r34", "AT+SMSCPW=" + kMask + "\r34"},
    {"ValueHoldingALabel", "MQTT Password:MQTT Password:zz\r\n", "MQTT Password:" + kMask + "\r\n"},
    {"ValueAtTheEnd", "AT+DONPSWD=abc", "AT+DONPSWD=" + kMask},
    {"ZeroByteInAValue", std::string("MQTT Password:ab\0cd\r\n", 21),
     "MQTT Password:" + kMask + std::string(1, '\0') + "\r\n"},
    {"FalseStartsBeforeTheLabel", "PPP PPP Authentication Password:x\r\nAT+AT+SMSCPW=9\r\n",
     "PPP PPP Authentication Password:" + kMask + "\r\nAT+AT+SMSCPW=" + kMask + "\r\n"},
    {"TwoSecretsOfAListing",
     "\r\nPPP Authentication User Id:card\r\nPPP Authentication Password:card\r\n"
     "The PPP authentication:PAP\r\nMQTT Password:mqtt0001\r\nOK\r\n",
     "\r\nPPP Authentication User Id:card\r\nPPP Authentication Password:" + kMask +
         "\r\nThe PPP authentication:PAP\r\nMQTT Password:" + kMask + "\r\nOK\r\n"},
    {"LabelBeginningAtTheEnd", "x\r\nMQTT Pa", "x\r\nMQTT Pa"},
};

class Mask : public ::testing::TestWithParam<MaskRow> {};

std::string Fed(const std::vector<std::string_view>& pieces) {
    LogMask mask;
    std::string shown;
    for (std::string_view piece : pieces) shown += mask.Feed(piece);
    return shown + mask.Finish();
}

TEST_P(Mask, WholeAndSplitAtEveryBytePosition) {
    const MaskRow& row = GetParam();
    const std::string_view text = row.text;
    EXPECT_EQ(MaskSecrets(text), row.shown);
    // One split anywhere, two splits anywhere, and a byte at a time.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        ASSERT_EQ(Fed({text.substr(0, i), text.substr(i)}), row.shown) << "split at " << i;
        for (std::size_t j = i; j <= text.size(); ++j) {
            ASSERT_EQ(Fed({text.substr(0, i), text.substr(i, j - i), text.substr(j)}), row.shown)
                << "split at " << i << " and " << j;
        }
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) bytes.push_back(text.substr(i, 1));
    EXPECT_EQ(Fed(bytes), row.shown);
}

INSTANTIATE_TEST_SUITE_P(LogMask, Mask, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogMask, HoldsBackOnlyWhatMayBeginALabel) {
    LogMask mask;
    EXPECT_EQ(mask.Feed("OK\r\nMQTT Pass"), "OK\r\n");
    EXPECT_EQ(mask.Feed("word:abc"), "MQTT Password:" + kMask);
    EXPECT_EQ(mask.Feed("def\r\nnext"), "\r\nnext");
    // Finish ends the value: a new stream starts on a fresh line.
    EXPECT_EQ(mask.Feed("\r\nAT+SMSCPW=12"), "\r\nAT+SMSCPW=" + kMask);
    EXPECT_EQ(mask.Finish(), "");
    EXPECT_EQ(mask.Feed("34\r\n"), "34\r\n");
}

// The terminal's output as one stream: parts the log shows, parts it does not (received while no
// reply is awaited), and the points where the held-back bytes must go out (the receive buffer is
// emptied). A value stays masked until its line ends, whatever comes between.
enum class Step { kShown, kUnshown, kRelease };

struct StreamStep {
    Step step;
    std::string bytes;  // what comes in (none for kRelease)
    std::string out;    // what the log gets at this step
};

struct StreamRow {
    const char* name;
    std::vector<StreamStep> steps;
};

void PrintTo(const StreamRow& row, std::ostream* out) {
    *out << row.name;
}

const StreamRow kStreams[] = {
    {"ValueGoesOnPastARelease",
     {{Step::kShown, "AT+PASSWORD=Zq8", "AT+PASSWORD=" + kMask},
      {Step::kRelease, "", ""},
      {Step::kShown, "Wv5\r\nOK\r\n", "\r\nOK\r\n"}}},
    {"LabelSplitByARelease",
     {{Step::kShown, "x\r\nMQTT Pa", "x\r\n"},
      {Step::kRelease, "", "MQTT Pa"},
      {Step::kShown, "ssword:Zq8\r\nnext", "ssword:" + kMask + "\r\nnext"}}},
    {"ReleaseTwiceGivesTheHeldBytesOnce",
     {{Step::kShown, "OK\r\nAT+SMS", "OK\r\n"},
      {Step::kRelease, "", "AT+SMS"},
      {Step::kRelease, "", ""},
      {Step::kShown, "CPW=1234\r\n", "CPW=" + kMask + "\r\n"}}},
    {"ValueBegunInUnshownText",
     {{Step::kUnshown, "AT+SMSCPW=12", ""}, {Step::kShown, "34\r\nOK\r\n", kMask + "\r\nOK\r\n"}}},
    {"LabelBegunInUnshownText",
     {{Step::kUnshown, "noise MQTT Pa", ""},
      {Step::kShown, "ssword:Zq8\r\nOK", "ssword:" + kMask + "\r\nOK"}}},
    {"LineEndInUnshownTextEndsTheValue",
     {{Step::kShown, "AT+DONPSWD=Zq", "AT+DONPSWD=" + kMask},
      {Step::kUnshown, "8\r\n", ""},
      {Step::kShown, "AT+APN=CMNET\r\n", "AT+APN=CMNET\r\n"}}},
    {"HeldShownBytesComeOutBeforeUnshownText",
     {{Step::kShown, "ab\r\nMQ", "ab\r\n"},
      {Step::kUnshown, "TT Password:Zq8\r\n", "MQ"},
      {Step::kShown, "z", "z"}}},
    {"UnshownTextNeverComesOut",
     {{Step::kUnshown, "AT+LIST\r\nPPP Authentication User Id:card\r\nAT", ""},
      {Step::kRelease, "", ""},
      {Step::kShown, "+APN?\r\n", "+APN?\r\n"}}},
};

class Stream : public ::testing::TestWithParam<StreamRow> {};

TEST_P(Stream, MaskFollowsTheLineAcrossClearsAndUnshownText) {
    LogMask mask;
    std::size_t at = 0;
    for (const StreamStep& step : GetParam().steps) {
        SCOPED_TRACE(at++);
        switch (step.step) {
            case Step::kShown:
                EXPECT_EQ(mask.Feed(step.bytes), step.out);
                break;
            case Step::kUnshown:
                EXPECT_EQ(mask.FeedUnshown(step.bytes), step.out);
                break;
            case Step::kRelease:
                EXPECT_EQ(mask.Release(), step.out);
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LogMask, Stream, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace exchange
