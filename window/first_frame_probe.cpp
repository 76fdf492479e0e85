/*
 * Measures the time to the window's first paint, can save a picture of it, and then ends the
 * program. Watch puts an event filter on the application; the first paint in the watched view
 * removes it and queues FirstFramePainted, which prints the figures. CaptureWhenReady then polls
 * by timer until the start-up texts are in or the time bound has passed, and posts the close
 * command.
 */
#include "window/first_frame_probe.h"

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace window {

namespace {

// How long the probe waits for the start-up texts before it takes the picture anyway.
constexpr auto kTextsBound = std::chrono::seconds(5);
constexpr int kPollMs = 10;

}  // namespace

// Reads word by word: in "VmRSS: 5120 kB" the word after the label is the number. A file that
// cannot be opened ends the loop at once and gives 0.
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

std::unique_ptr<FirstFrameProbe> FirstFrameProbe::FromEnvironment(Clock::time_point started) {
    const char* path = std::getenv("K7M24_SCREENSHOT");
    if (path == nullptr) return nullptr;
    return std::make_unique<FirstFrameProbe>(path, started);
}

FirstFrameProbe::FirstFrameProbe(std::string picturePath, Clock::time_point started)
    : picturePath_(std::move(picturePath)), started_(started) {}

FirstFrameProbe::~FirstFrameProbe() {
    // qApp is null once the QApplication has been destroyed.
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

void FirstFrameProbe::Watch(QWidget& view, CK7M24FrameWnd& frame) {
    view_ = &view;
    frame_ = &frame;
    // Paint events go to whichever widgets need painting, so they are watched application-wide.
    qApp->installEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!painted_ && event->type() == QEvent::Paint && view_ != nullptr &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == view_) {
        painted_ = true;
        qApp->removeEventFilter(this);
        // After the paint pass that this event belongs to.
        QTimer::singleShot(0, this, [this] { FirstFramePainted(); });
    }
    // True would keep the event from its widget.
    return false;
}

void FirstFrameProbe::FirstFramePainted() {
    paintedAt_ = Clock::now();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(paintedAt_ - started_).count();
    std::printf("k7m24: first frame after %lld ms, resident %ld kB, language %d, pid %d\n",
                static_cast<long long>(ms), ResidentKilobytes(), frame_->language,
                static_cast<int>(getpid()));
    // Into a pipe the output is buffered, so without this the line could appear late.
    std::fflush(stdout);
    CaptureWhenReady();
}

void FirstFrameProbe::CaptureWhenReady() {
    // A new timer instead of a blocking wait keeps the event loop running, as the texts are filled
    // in on this same thread.
    if (frame_->InitValueRuns() == 0 && Clock::now() - paintedAt_ < kTextsBound) {
        QTimer::singleShot(kPollMs, this, [this] { CaptureWhenReady(); });
        return;
    }
    if (!picturePath_.empty() && view_ != nullptr) {
        if (!view_->grab().save(QString::fromStdString(picturePath_), "PNG")) {
            std::fprintf(stderr, "k7m24: cannot write %s\n", picturePath_.c_str());
        }
    }
    platform::PostMessage(frame_->Window(), platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
}

}  // namespace window
