// The serial devices present, as udev reports them.
#include <libudev.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "serial/com_name_map.h"
#include "serial/port_list.h"

namespace serial {

namespace {

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

std::string Text(const char* value) {
    return value != nullptr ? value : "";
}

// Printable, on one line, without blanks at either end.
std::string Cleaned(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What the device is: the USB product text where there is one, else what udev's database says.
std::string Describe(udev_device* device) {
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
    if (usb != nullptr) {
        const std::string product = Cleaned(Text(udev_device_get_sysattr_value(usb, "product")));
        if (!product.empty()) return product;
    }
    std::string text =
        Cleaned(Text(udev_device_get_property_value(device, "ID_MODEL_FROM_DATABASE")));
    if (!text.empty()) return text;
    text = Cleaned(Text(udev_device_get_property_value(device, "ID_MODEL")));
    if (!text.empty()) {
        for (char& c : text) {
            if (c == '_') c = ' ';
        }
        return text;
    }
    return Cleaned(Text(udev_device_get_property_value(device, "ID_SERIAL")));
}

// A built-in port name (ttyS) is there on most machines whether a UART answers or not: only
// one with a driver and a known port type counts.
bool RealUart(udev_device* device, udev_device* parent) {
    if (udev_device_get_driver(parent) == nullptr) return false;
    const char* type = udev_device_get_sysattr_value(device, "type");
    return type == nullptr || std::atoi(type) != 0;  // 0 is PORT_UNKNOWN
}

}  // namespace

std::vector<FoundDevice> FindSerialDevices() {
    std::vector<FoundDevice> found;
    UdevPtr<udev> context(udev_new());
    if (!context) return found;
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "tty") < 0) return found;
    // Only the families with fixed numbers are listed: matching their names in the scan itself
    // spares reading every virtual terminal's device (most of the start-up's port listing).
    for (const char* family : {"ttyS*", "ttyUSB*", "ttyACM*"}) {
        if (udev_enumerate_add_match_sysname(enumerate.get(), family) < 0) return found;
    }
    if (udev_enumerate_scan_devices(enumerate.get()) < 0) return found;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) continue;
        const std::string name = Text(udev_device_get_sysname(device.get()));
        if (!ComNameMap::FixedNumber(name)) continue;
        // Without a parent device it is a virtual terminal, not a line.
        udev_device* parent = udev_device_get_parent(device.get());
        if (parent == nullptr) continue;
        if (name.rfind("ttyS", 0) == 0 && !RealUart(device.get(), parent)) continue;
        std::string devnode = Text(udev_device_get_devnode(device.get()));
        if (devnode.empty()) devnode = "/dev/" + name;
        found.push_back({name, devnode, Describe(device.get())});
    }
    return found;
}

}  // namespace serial
