// Stored parameter values into the controls, and changed controls back to the terminal.
#include <map>
#include <set>
#include <string>

#include "catalogue/param_fill.h"
#include "catalogue/param_write_back.h"
#include "exchange/commands.h"
#include "window/frame_window.h"
#include "window/lang_text.h"
#include "window/window_messages.h"

namespace window {

namespace {

// The window's side of the write-back: its tab table, its texts, its job queue and its log.
// Writes to the parameters left alone are dropped.
class FrameWriteBackHost : public catalogue::WriteBackHost {
  public:
    FrameWriteBackHost(CK7M24FrameWnd& frame, const std::set<std::string>& leftAlone)
        : frame_(frame), leftAlone_(leftAlone) {}

    bool TabShown(std::int32_t tabGroup) const override {
        return tabGroup >= 0 && tabGroup < kTabCount && frame_.tabGroups[tabGroup].shown;
    }
    std::string LangText(const std::string& section, const std::string& key) const override {
        // Language.ini is read on every lookup; one walk asks for the same few texts often.
        auto [it, added] = texts_.try_emplace(section + '\n' + key);
        if (added) it->second = GetLangText(section, key, "");
        return it->second;
    }
    void QueueWrite(const std::string& paramName, const std::string& atCommand,
                    const std::string& text) override {
        if (leftAlone_.count(paramName) != 0) return;
        frame_.commandExchange.AddJob(exchange::WriteJob(paramName, atCommand, text));
    }
    void LogLine(const std::string& line) override {
        // Posted, so that it stands in order with the lines of the work thread.
        frame_.commandExchange.PostLogText(line);
    }

  private:
    CK7M24FrameWnd& frame_;
    const std::set<std::string>& leftAlone_;
    mutable std::map<std::string, std::string> texts_;
};

const std::string& StoredValue(const catalogue::ParamMap& params, const char* name) {
    static const std::string kEmpty;
    const auto it = params.find(name);
    return it != params.end() ? it->second.value : kEmpty;
}

}  // namespace

void CK7M24FrameWnd::UpdateParamControls() {
    for (std::int32_t tab :
         {catalogue::kLoraTabGroup, catalogue::kZigbeeTabGroup, catalogue::kGpsTabGroup}) {
        tabGroups[tab].shown = false;
    }
    const std::int32_t optional = catalogue::OptionalTabFor(StoredValue(params, "Device Type"));
    if (optional != catalogue::kNoOptionalTab) tabGroups[optional].shown = true;
    UpdateTabStrip(kTabStripRefresh);
    loraVersion = StoredValue(params, "LORA ver");
    // The drop-downs it selects post their refresh codes from Notify, ahead of these two.
    catalogue::FillParamControls(params, paramControls);
    PostMessage(WM_PARAM_REFRESH, REFRESH_ACTIVATE_METHOD, 0);
    PostMessage(WM_PARAM_REFRESH, REFRESH_LORA_MODE, 0);
}

void CK7M24FrameWnd::QueueChangedParams(const std::set<std::string>& leftAlone) {
    FrameWriteBackHost host(*this, leftAlone);
    catalogue::QueueChangedParams(params, paramControls, host);
}

}  // namespace window
