// A test hook of the program, armed by the environment variable K7M24_SCREENSHOT: once the window
// has painted its first frame it reports on standard output how long start-up took and how much
// memory is resident; once the start-up texts are in it saves a picture of the window to the
// file that the variable names (an empty value saves none); then it closes the program through
// the window's system close command. Without the variable nothing of this runs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>

#include "window/frame_window.h"

namespace window {

class FirstFrameProbe : public QObject {
  public:
    using Clock = std::chrono::steady_clock;

    // Null unless K7M24_SCREENSHOT is set. started: when the program began.
    static std::unique_ptr<FirstFrameProbe> FromEnvironment(Clock::time_point started);

    FirstFrameProbe(std::string picturePath, Clock::time_point started);
    ~FirstFrameProbe() override;

    // Watches the real window of frame; both must outlive the message loop.
    void Watch(QWidget& view, CK7M24FrameWnd& frame);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FirstFramePainted();
    void CaptureWhenReady();

    std::string picturePath_;
    Clock::time_point started_;
    QPointer<QWidget> view_;
    CK7M24FrameWnd* frame_ = nullptr;
    bool painted_ = false;
    Clock::time_point paintedAt_;
};

// Resident memory of this process in kB (VmRSS), 0 when unknown.
long ResidentKilobytes();

}  // namespace window
