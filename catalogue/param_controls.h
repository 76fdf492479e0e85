// What the catalogue's conversions need of the window's controls, by control name. The main
// window implements it over its control tree; tests implement it with a small fake. The
// catalogue itself never sees a control, only these typed reads and writes.
//
// A name the skin lacks, or a control of another kind than the call expects (an edit asked for
// its selection, say), reads as missing: the step that needs it does nothing.
//
// UI thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "catalogue/value_coding.h"

namespace catalogue {

class ParamControls {
  public:
    virtual ~ParamControls() = default;

    // --- Drop-downs -----------------------------------------------------------------------

    // Whether a drop-down of that name exists.
    virtual bool HasCombo(const std::string& name) const = 0;
    // Its number of items; 0 when missing.
    virtual int ComboItemCount(const std::string& name) const = 0;
    // The text of item index; empty when missing or out of range.
    virtual std::string ComboItemText(const std::string& name, int index) const = 0;
    // The selected index; -1 when nothing is selected or the drop-down is missing.
    virtual int ComboSelection(const std::string& name) const = 0;
    // The toolkit's select, without taking the focus: the current selection does nothing; below
    // 0 clears the selection with no notification; at or past the count takes the last item;
    // otherwise the item becomes the selection and "itemselect" reaches the window's Notify
    // before the call returns. A missing drop-down: nothing.
    virtual void ComboSelect(const std::string& name, int index) = 0;

    // --- Texts ----------------------------------------------------------------------------

    // Whether any control of that name exists.
    virtual bool HasControl(const std::string& name) const = 0;
    // A control's text (a drop-down's: the selected item's text, empty when none); empty when
    // missing.
    virtual std::string ControlText(const std::string& name) const = 0;
    // Sets a control's text; a missing control is skipped.
    virtual void SetControlText(const std::string& name, const std::string& text) = 0;

    // --- Switches and layouts -------------------------------------------------------------

    // The path of a control's background image (a switch's state is in it); empty when missing.
    virtual std::string BackgroundImage(const std::string& name) const = 0;
    // Turns a switch's picture on or off (the window's SetSwitchImage); missing: nothing.
    virtual void SetSwitch(const std::string& name, bool on) = 0;
    // Shows or hides a control; false (and nothing changes) when the skin has none of that name.
    virtual bool SetControlVisible(const std::string& name, bool show) = 0;

    // --- Codings of the parameter edits ---------------------------------------------------

    // The coding in which the edit's text was last set from a stored value (value_fields.h),
    // so that the write-back turns the text into bytes the same way; Utf8 for an edit never set
    // from one.
    ValueCoding EditCoding(const std::string& name) const;
    void SetEditCoding(const std::string& name, ValueCoding coding);

  private:
    // Only the edits that are not Utf8: nearly every value is plain ASCII.
    std::map<std::string, ValueCoding, std::less<>> otherCodings_;
};

}  // namespace catalogue
