// The catalogue's typed view of the main window's controls, over its control tree.
#pragma once

#include <string>

#include "catalogue/param_controls.h"
#include "catalogue/param_rec.h"

namespace window {

class CK7M24FrameWnd;

class WindowParamControls : public catalogue::ParamControls {
  public:
    explicit WindowParamControls(CK7M24FrameWnd& frame) : frame_(frame) {}

    bool HasCombo(const std::string& name) const override;
    int ComboItemCount(const std::string& name) const override;
    std::string ComboItemText(const std::string& name, int index) const override;
    int ComboSelection(const std::string& name) const override;
    void ComboSelect(const std::string& name, int index) override;

    bool HasControl(const std::string& name) const override;
    std::string ControlText(const std::string& name) const override;
    void SetControlText(const std::string& name, const std::string& text) override;

    std::string BackgroundImage(const std::string& name) const override;
    void SetSwitch(const std::string& name, bool on) override;
    bool SetControlVisible(const std::string& name, bool show) override;

    // Lifts the toolkit's default limit of what the user can type from the edit of every "Edit"
    // parameter, which must show and take any value the terminal lists (up to 1023 bytes); a
    // limit the skin gives a field itself stays. Once, when the skin is built.
    void AllowWholeValues(const catalogue::ParamMap& params);

  private:
    CK7M24FrameWnd& frame_;
};

}  // namespace window
