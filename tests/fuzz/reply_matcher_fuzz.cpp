// The terminal's text in blocks split at arbitrary points, for an arbitrary awaited job: no
// reply completes from an "OK" or "ERROR\r\n" that does not begin a line, the receive buffer
// never holds more than 15999 bytes, and its text never holds a zero byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/command_exchange.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Whether a line of text (split at line feeds) begins with answer. Worked out here, apart from
// the matcher's own search, so that a fault in that search shows.
bool SomeLineBegins(std::string_view text, std::string_view answer) {
    for (;;) {
        if (text.starts_with(answer)) return true;
        const std::size_t feed = text.find('\n');
        if (feed == std::string_view::npos) return false;
        text.remove_prefix(feed + 1);
    }
}

// A port that takes nothing.
class NoLink : public exchange::SerialLink {
  public:
    bool PortOpen() const override { return false; }
    bool OpenPort(platform::HWND, int, int, char, int, int, std::uint32_t) override {
        return false;
    }
    bool StartMonitorThread() override { return false; }
    void ClosePort() override {}
    int WriteBytes(const char*, int) override { return 0; }
};

// A window that is not there: posted log lines and group changes go nowhere.
class NoWindow : public exchange::ExchangeHost {
  public:
    platform::HWND Window() const override { return nullptr; }
    void SetTimer(platform::UINT_PTR, platform::UINT) override {}
    void KillTimer(platform::UINT_PTR) override {}
    void ShowPortState(exchange::PortState) override {}
    void ShowNetworkMode(const std::string&) override {}
    std::string GetLangText(const std::string&, const std::string&,
                            const std::string& suffix) const override {
        return suffix;
    }
    void AppendLog(const std::string&) override {}
    bool HasWorkThread() const override { return true; }
    exchange::SerialLink& Port() override { return link; }
    void InitValue() override {}
    void StoreConfirmedValue(const std::string&, const std::string&) override {}
    void LoadFileReplyArrived() override {}
    void SaveToFile(const std::string&) override {}

    NoLink link;
};

// The jobs whose completion or refusal rests on "OK" or "ERROR\r\n" alone (with the listing's
// label for the listing reads).
constexpr std::int32_t kAnswered[] = {
    exchange::JOB_READ_ALL,      exchange::JOB_WRITE,        exchange::JOB_FACTORY,
    exchange::JOB_SAVE_FILE,     exchange::JOB_LOAD_FILE,    exchange::JOB_QUIT,
    exchange::JOB_FIND_NET_MODE, exchange::JOB_VERSION,      exchange::JOB_PIN,
    exchange::JOB_SIGNAL,        exchange::JOB_SIGNAL_RETRY, exchange::JOB_READ_LOG,
    exchange::JOB_RAW,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    NoWindow window;
    exchange::CommandExchange ex(window);
    const std::int32_t job = kAnswered[data[0] % (sizeof kAnswered / sizeof kAnswered[0])];
    ex.ArmReply(job);
    // Everything received since the job was armed, zero bytes as blanks: the line starts that
    // the terminal really gave.
    std::string history;
    bool watching = true;
    std::size_t at = 1;
    while (at < size) {
        // A length byte, then the block (a block of 0 bytes is sent as such).
        const std::size_t want = data[at++] * 31u % 4096u;
        const std::size_t count = want < size - at ? want : size - at;
        const char* block = reinterpret_cast<const char*>(data + at);
        at += count;
        ex.OnSerialData(block, count);
        for (std::size_t i = 0; i < count; ++i)
            history.push_back(block[i] == '\0' ? ' ' : block[i]);

        const bool sound = ex.ReadReceived([](std::string_view text) {
            return text.size() <= 15999 && text.find('\0') == std::string_view::npos &&
                   text.data()[text.size()] == '\0';
        });
        Check(sound);
        const std::int32_t now = ex.CurrentJobType();
        if (now == exchange::JOB_HANDSHAKE) watching = false;  // the boot prompt took over
        if (watching && (now == exchange::JOB_NONE || ex.replyEvent.IsSet())) {
            // Completed or refused: by an answer that begins a line of what the terminal sent.
            Check(SomeLineBegins(history, "OK") || SomeLineBegins(history, "ERROR\r\n"));
            watching = false;
        }
    }
    return 0;
}
