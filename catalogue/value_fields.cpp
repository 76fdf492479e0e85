#include "catalogue/value_fields.h"

namespace catalogue {

ValueCoding ParamControls::EditCoding(const std::string& name) const {
    const auto it = otherCodings_.find(name);
    return it != otherCodings_.end() ? it->second : ValueCoding::Utf8;
}

void ParamControls::SetEditCoding(const std::string& name, ValueCoding coding) {
    if (coding == ValueCoding::Utf8) {
        otherCodings_.erase(name);
    } else {
        otherCodings_[name] = coding;
    }
}

void ShowValue(ParamControls& controls, const std::string& name, const std::string& value) {
    if (!controls.HasControl(name)) return;
    const ValueCoding coding = CodingOf(value);
    controls.SetEditCoding(name, coding);
    controls.SetControlText(name, ValueToText(value, coding));
}

std::optional<std::string> EditedValue(const ParamControls& controls, const std::string& name) {
    return TextToValue(controls.ControlText(name), controls.EditCoding(name));
}

}  // namespace catalogue
