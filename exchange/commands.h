// The exact bytes of every command the tool writes to the terminal. Letter case is part of the
// protocol: "AT+", "At+" and "at+" all occur.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "exchange/worker_job.h"

namespace exchange {

inline constexpr std::string_view kReadAllCommand = "AT+SHOW\r\n";  // the "Load" button
// The listing read of a confirmed factory reset and of the file save and load: the leading line
// end ends whatever the terminal still had on its line.
inline constexpr std::string_view kReadListingCommand = "\r\nAT+SHOW\r\n";
inline constexpr std::string_view kFactoryCommand = "AT+FACTORY\r\n";
inline constexpr std::string_view kQuitCommand = "at+quit\r\n";
inline constexpr std::string_view kFindNetModeCommand = "AT+FINDNETMODE\r\n";
inline constexpr std::string_view kVersionCommand = "At+VER\r\n";
inline constexpr std::string_view kPinCommand = "At+CPIN?\r\n";
inline constexpr std::string_view kSignalCommand = "At+CSQ\r\n";
inline constexpr std::string_view kReadLogCommand = "at+READFILELOG\r\n";

// The setting-mode requests: no line end.
inline constexpr std::string_view kPollRequest = "s";
inline constexpr std::string_view kLoginRequest = "+++";

// A job of a type whose command is fixed: JOB_READ_ALL ("Load"), JOB_FACTORY, JOB_SAVE_FILE,
// JOB_LOAD_FILE, JOB_QUIT, JOB_FIND_NET_MODE, JOB_VERSION, JOB_PIN, JOB_SIGNAL,
// JOB_SIGNAL_RETRY, JOB_READ_LOG. Any other type gives a job with an empty command.
WorkerJob MakeJob(std::int32_t jobType);
// A file save: the listing read, carrying the path chosen in the dialog that queued it, so that
// a later dialog cannot redirect it.
WorkerJob SaveFileJob(const std::string& path);
// The follow-up listing read of a confirmed factory reset.
WorkerJob FactoryFollowUpJob();

// A parameter write: atCommand "=" value "\r\n", naming the parameter so the confirmed value can
// be stored.
WorkerJob WriteJob(const std::string& paramName, const std::string& atCommand,
                   const std::string& value);

// "2020/06/18,09:05:03" from a local time.
std::string ClockText(const std::tm& localTime);
// The clock write: AT+EXCCLK="<clock text>",5 and "\r\n"; it names no parameter.
WorkerJob ClockJob(const std::tm& localTime);

// A clicked control whose name contains "AT+": the name, unchanged, and "\r\n".
WorkerJob RawJob(const std::string& controlName);

}  // namespace exchange
