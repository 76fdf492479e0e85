#include "catalogue/dio_data_format.h"

#include "catalogue/value_fields.h"
#include "platform/decimal_number.h"

namespace catalogue {

namespace {

// The line's parameter of that role: "<before><n><after>", n as a signed decimal number.
std::string LineName(const char* before, int n, const char* after) {
    return before + std::to_string(n) + after;
}

}  // namespace

void DioFormatRun::FillControlFromParam(const std::string& name) {
    const auto it = params.find(name);
    if (it == params.end() || !controls.HasControl(name)) return;
    if (changed) {
        // Emptied, the field takes what the user types next as any new text, in UTF-8.
        ShowValue(controls, name, std::string());
    } else {
        ShowValue(controls, name, it->second.value);
    }
}

void OnDioDataFormat(ParamControls& controls, const ParamMap& params, int n) {
    DioFormatRun run{controls, params};
    const std::string format = LineName("1The DIO", n, " data format");
    const auto it = params.find(format);
    if (controls.HasCombo(format) && it != params.end()) {
        run.changed = controls.ComboSelection(format) != platform::DecimalPrefix(it->second.value);
    }
    run.FillControlFromParam(LineName("DIO", n, " query command"));
    run.FillControlFromParam(LineName("DIO", n, " output control result"));
    run.FillControlFromParam(LineName("DIO", n, " high level information"));
    run.FillControlFromParam(LineName("DIO", n, " low level information"));
}

}  // namespace catalogue
