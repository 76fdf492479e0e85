// The serial ports the user can choose from, one text per port, such as
// "COM33 (ttyUSB0, FT232R USB UART)": "COM", the port number, then the device and, where the
// system knows it, what it is. The number can be read back as the text after its first three
// characters.
#pragma once

#include <string>
#include <vector>

#include "serial/com_name_map.h"

namespace serial {

struct PortListEntry {
    int portNumber = 0;
    std::string device;       // "ttyUSB0"; a mapped path as given, less a leading "/dev/"
    std::string description;  // empty when unknown
    std::string text;
};

// Every serial device present that has a number (built-in UARTs only where a UART stands
// behind them), and every entry of the "Ports" map whether its device is there or not; a
// "Ports" entry takes the place of the fixed number it names. Ordered by port number.
std::vector<PortListEntry> ListSerialPorts(const ComNameMap& names = ComNameMap());
// The texts of ListSerialPorts, in its order.
std::vector<std::string> SerialPortTexts(const ComNameMap& names = ComNameMap());

// A serial device the system reports.
struct FoundDevice {
    std::string name;     // under /dev, "ttyUSB0"
    std::string devnode;  // "/dev/ttyUSB0"
    std::string description;
};
// The serial devices present, from udev.
std::vector<FoundDevice> FindSerialDevices();
// The list from what was found and what is mapped (the part of ListSerialPorts that does not
// ask the system).
std::vector<PortListEntry> BuildPortList(const std::vector<FoundDevice>& found,
                                         const std::vector<ComNameMap::Mapping>& mapped);

}  // namespace serial
