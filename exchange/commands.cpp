/*
 * Builds the jobs that the queue carries, filling in the type, the command bytes and, where the
 * reply handling needs them, paramName and newValue. Nothing is sent or queued here: a job goes
 * out only after AddJob and the work thread have taken it. Types and commands do not map one to
 * one, so the file save and load share a listing read.
 */
#include "exchange/commands.h"

#include <cstdio>

namespace exchange {

WorkerJob MakeJob(std::int32_t jobType) {
    WorkerJob job;
    job.jobType = jobType;
    switch (jobType) {
        case JOB_READ_ALL:
            job.command = kReadAllCommand;
            break;
        case JOB_FACTORY:
            job.command = kFactoryCommand;
            break;
        case JOB_SAVE_FILE:
        case JOB_LOAD_FILE:
            job.command = kReadListingCommand;
            break;
        case JOB_QUIT:
            job.command = kQuitCommand;
            break;
        case JOB_FIND_NET_MODE:
            job.command = kFindNetModeCommand;
            break;
        case JOB_VERSION:
            job.command = kVersionCommand;
            break;
        case JOB_PIN:
            job.command = kPinCommand;
            break;
        case JOB_SIGNAL:
        case JOB_SIGNAL_RETRY:
            job.command = kSignalCommand;
            break;
        case JOB_READ_LOG:
            job.command = kReadLogCommand;
            break;
        // The type is kept but the command stays empty: JOB_WRITE and JOB_RAW get theirs from
        // WriteJob, ClockJob and RawJob.
        default:
            break;
    }
    return job;
}

WorkerJob SaveFileJob(const std::string& path) {
    WorkerJob job = MakeJob(JOB_SAVE_FILE);
    job.newValue = path;
    return job;
}

WorkerJob FactoryFollowUpJob() {
    WorkerJob job;
    job.jobType = JOB_READ_ALL;
    job.command = kReadListingCommand;
    return job;
}

WorkerJob WriteJob(const std::string& paramName, const std::string& atCommand,
                   const std::string& value) {
    WorkerJob job;
    job.jobType = JOB_WRITE;
    job.command = atCommand + "=" + value + "\r\n";
    job.paramName = paramName;
    // Kept beside the command so that the value can be stored without parsing "AT+APN=TOKYO\r\n"
    // back into "TOKYO".
    job.newValue = value;
    return job;
}

std::string ClockText(const std::tm& localTime) {
    // Sized for any year an int holds, so an odd clock cannot overrun it.
    char text[64];
    // std::tm counts years from 1900 and months from 0: tm_year 120 and tm_mon 5 give "2020/06".
    std::snprintf(text, sizeof text, "%04d/%02d/%02d,%02d:%02d:%02d", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec);
    return text;
}

WorkerJob ClockJob(const std::tm& localTime) {
    WorkerJob job;
    job.jobType = JOB_WRITE;
    job.command = "AT+EXCCLK=\"" + ClockText(localTime) + "\",5\r\n";
    return job;
}

WorkerJob RawJob(const std::string& controlName) {
    WorkerJob job;
    job.jobType = JOB_RAW;
    job.command = controlName + "\r\n";
    return job;
}

}  // namespace exchange
