#include "toolkit/view/font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace view {

FontWarmUp::FontWarmUp() : reader_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() {
    Wait();
}

void FontWarmUp::Wait() {
    if (reader_.joinable()) reader_.join();
}

}  // namespace view
