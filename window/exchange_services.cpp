// What the command exchange asks of the window: the port choices and what comes of them, texts,
// and the steps that follow a finished job (those of the file jobs are in config_files.cpp).
#include <string_view>

#include "catalogue/listing_parser.h"
#include "window/frame_window.h"
#include "window/lang_text.h"

namespace window {

bool CK7M24FrameWnd::GetControlText(const std::string& name, std::string* text) {
    const toolkit::CControlUI* control = paintManager.FindControl(name);
    if (control == nullptr) return false;
    *text = control->GetText();
    return true;
}

exchange::PortChoice CK7M24FrameWnd::ChosenPort() {
    exchange::PortChoice choice;
    std::string text;
    if (GetControlText("SerialPort", &text)) choice.port = text;
    if (GetControlText("BaudRate1", &text)) choice.baudRate = text;
    if (GetControlText("Checkcode", &text)) choice.frame = text;
    return choice;
}

void CK7M24FrameWnd::ShowPortState(exchange::PortState state) {
    switch (state) {
        case exchange::PortState::Opened:
            AppendLog(GetLangText("OnStartCom", "OpenNotice", "\r\n"));
            paramControls.SetControlText("Open", GetLangText("OnStartCom", "Close", ""));
            break;
        case exchange::PortState::Closed:
            paramControls.SetControlText("Open", GetLangText("OnStartCom", "Open", ""));
            AppendLog(GetLangText("OnStartCom", "CloseNotice", "\r\n"));
            break;
        case exchange::PortState::OpenFailed:
            AppendLog(GetLangText("OnStartCom", "OpenError", "\r\n"));
            break;
    }
}

void CK7M24FrameWnd::ShowNetworkMode(const std::string& mode) {
    paramControls.SetControlText("FINDNETMODE", mode);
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

}  // namespace window
