// What the write-back needs of the window besides its controls: which tabs are shown, the
// Language.ini texts the drop-downs are compared with, the job queue and the log. The main window
// implements it; tests implement it with a small fake.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

namespace catalogue {

class WriteBackHost {
  public:
    virtual ~WriteBackHost() = default;

    // Whether the tab of that index (0 to 10) is shown; false for any other index.
    virtual bool TabShown(std::int32_t tabGroup) const = 0;
    // The text of key in section of Language.ini; empty when missing.
    virtual std::string LangText(const std::string& section, const std::string& key) const = 0;
    // Queues the write of text to the parameter: atCommand "=" text "\r\n", naming the parameter
    // so that the confirmed text becomes its stored value.
    virtual void QueueWrite(const std::string& paramName, const std::string& atCommand,
                            const std::string& text) = 0;
    // Appends one line (its line end included) to the log.
    virtual void LogLine(const std::string& line) = 0;
};

}  // namespace catalogue
