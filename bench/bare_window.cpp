// The yardstick of the start-up benchmark: a bare Qt Widgets window of the tool's size, started
// and measured the way the tool is. It prints the same first-frame line once its first frame is
// painted, then ends.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget& window, Clock::time_point started) : window_(window), started_(started) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched == &window_) {
            painted_ = true;
            // After the paint pass that this event belongs to, as the tool reports it.
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return false;
    }

  private:
    void Report() {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
        std::printf("k7m24: first frame after %lld ms, resident %ld kB, language %d, pid %d\n",
                    static_cast<long long>(ms), ResidentKilobytes(), 0, static_cast<int>(getpid()));
        std::fflush(stdout);
        window_.close();
    }

    QWidget& window_;
    Clock::time_point started_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const auto started = Clock::now();
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(1400, 800);
    FirstPaint paint(window, started);
    window.installEventFilter(&paint);
    window.show();
    return app.exec();
}
