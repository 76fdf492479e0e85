#include "catalogue/switch_table.h"

namespace catalogue {
namespace {

constexpr SwitchBit kLora[] = {
    {0, "Lora2COM"}, {1, "COM2Lora"}, {4, "Lora2GPRS"}, {5, "GPRS2Lora"}};
constexpr SwitchBit kZigbee[] = {
    {0, "Zigbee2COM"}, {1, "COM2Zigbee"}, {4, "Zigbee2GPRS"}, {5, "GPRS2Zigbee"}};
constexpr SwitchBit kGps[] = {{0, "GPS2COM"},  {1, "COM2GPS"},  {4, "GPS2GPRS"},
                              {5, "GPRS2GPS"}, {2, "GPRS2COM"}, {3, "COM2GPRS"}};

// The LoRa and ZigBee channels have no switch for bits 2, 3, 6 and 7: a write keeps them as the
// terminal has them. The GPS channel has switches for bits 0 to 5 and keeps nothing.
constexpr SwitchRow kRows[] = {
    {"EL transmit channel", kLora, 0xCC},
    {"EL transmit channel_Z", kZigbee, 0xCC},
    {"EL transmit channel_G", kGps, 0},
};

}  // namespace

const SwitchRow* FindSwitchRow(std::string_view param) {
    for (const SwitchRow& row : kRows) {
        if (row.param == param) return &row;
    }
    return nullptr;
}

}  // namespace catalogue
