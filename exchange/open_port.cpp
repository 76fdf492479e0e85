// The "Open" button: opening the port with the window's choices, and closing it.
#include <mutex>
#include <string>
#include <string_view>

#include "exchange/command_exchange.h"
#include "exchange/messages.h"
#include "platform/decimal_number.h"

namespace exchange {

void CommandExchange::OnStartCom(const PortChoice& choice) {
    if (host.Port().PortOpen()) {
        ClosePortFromButton();
    } else {
        OpenPortFromButton(choice);
    }
}

void CommandExchange::ClosePortFromButton() {
    host.Port().ClosePort();
    host.ShowPortState(PortState::Closed);
    ClearJobs();  // the job in progress runs on to its reply or time-out
    host.KillTimer(TIMER_S_KEY_POLL);
    SetDeviceLoggedIn(false);
    PostGroup(false, GROUP_ALL_COMMANDS);
}

void CommandExchange::OpenPortFromButton(const PortChoice& choice) {
    if (!choice.port) return;
    const std::string& portText = *choice.port;
    // "COM" and the number; anything shorter (an empty port list) names no port.
    if (portText.size() < 3) {
        host.ShowPortState(PortState::OpenFailed);
        return;
    }
    const int portNumber = platform::DecimalPrefix(std::string_view(portText).substr(3));
    if (!choice.baudRate) return;
    {
        std::lock_guard<platform::CriticalSection> hold(rxLock);
        currentJobType = JOB_HANDSHAKE;
    }
    const int baudRate = platform::DecimalPrefix(*choice.baudRate);
    if (!choice.frame) return;
    const std::string& frameText = *choice.frame;
    // Parity letter, data bits, stop bits; a frame code cut short keeps 8N1 for what is missing.
    const char parity = frameText.size() > 0 ? frameText[0] : 'N';
    const int dataBits = frameText.size() > 1 ? frameText[1] - '0' : 8;
    const int stopBits = frameText.size() > 2 ? frameText[2] - '0' : 1;
    // Without a positive rate there is no line to open (and no factor to derive).
    if (baudRate <= 0) {
        host.ShowPortState(PortState::OpenFailed);
        return;
    }
    timeoutFactor.store(TimeoutFactorFor(baudRate));

    SerialLink& port = host.Port();
    port.OpenPort(host.Window(), portNumber, baudRate, parity, dataBits, stopBits, kPortEventMask);
    if (!port.PortOpen()) {
        host.ShowPortState(PortState::OpenFailed);
        return;
    }
    port.StartMonitorThread();
    host.ShowPortState(PortState::Opened);
    host.SetTimer(TIMER_S_KEY_POLL, kPollPeriodMs);
    PostGroup(true, GROUP_PORT_OPEN);
}

}  // namespace exchange
