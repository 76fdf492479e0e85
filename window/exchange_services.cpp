// What the command exchange asks of the window: control texts, texts, and the steps that follow
// a finished job.
#include <cstdio>
#include <string_view>

#include "catalogue/listing_parser.h"
#include "platform/dialogs.h"
#include "window/frame_window.h"
#include "window/lang_text.h"

namespace window {

bool CK7M24FrameWnd::GetControlText(const std::string& name, std::string* text) {
    const toolkit::CControlUI* control = paintManager.FindControl(name);
    if (control == nullptr) return false;
    *text = control->GetText();
    return true;
}

void CK7M24FrameWnd::SetControlText(const std::string& name, const std::string& text) {
    if (toolkit::CControlUI* control = paintManager.FindControl(name)) control->SetText(text);
}

std::string CK7M24FrameWnd::GetLangText(const std::string& section, const std::string& key,
                                        const std::string& suffix) const {
    return window::GetLangText(section, key, suffix);
}

std::int32_t CK7M24FrameWnd::ParseReceivedListing() {
    // The copy is made under the receive buffer's lock; the parse runs without it.
    const catalogue::ListingCopy listing = commandExchange.ReadReceived(
        [](std::string_view text) { return catalogue::ListingCopy(text); });
    return catalogue::ParseParamList(listing, params);
}

LRESULT CK7M24FrameWnd::OnParamsRead() {
    const std::int32_t result = ParseReceivedListing();
    UpdateParamControls();
    return result;
}

void CK7M24FrameWnd::StoreConfirmedValue(const std::string& paramName,
                                         const std::string& newValue) {
    auto it = params.find(paramName);
    if (it != params.end()) it->second.value = newValue;
}

void CK7M24FrameWnd::LoadFileReplyArrived() {
    // Not shown: the controls still hold the file's values, which are to be written back.
    ParseReceivedListing();
}

void CK7M24FrameWnd::SaveToFile() {
    // Work thread. Text mode as on the system the files come from: each line feed is written as
    // carriage return and line feed, so a listing's lines end in 0D 0D 0A on disk.
    std::FILE* file = std::fopen(filePath.c_str(), "wb");
    if (file == nullptr) {
        platform::ShowMessageBox(nullptr, window::GetLangText("SaveToFile", "OpenError", ""), "",
                                 platform::BoxIcon::None, &commandExchange.stopEvent);
        return;
    }
    commandExchange.ReadReceived([file](std::string_view text) {
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t feed = text.find('\n', from);
            const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
            std::fwrite(text.data() + from, 1, end - from, file);
            if (feed == std::string_view::npos) break;
            std::fwrite("\r\n", 1, 2, file);
            from = feed + 1;
        }
        return 0;
    });
    std::fclose(file);
}

}  // namespace window
