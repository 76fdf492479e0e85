/*
 * Builds the list of selectable ports by merging the devices found on the system with the ports
 * mapped in the configuration. BuildPortList enters the found devices under their fixed numbers
 * and then the mapped ones, so a mapping replaces a device with the same number. ListSerialPorts
 * feeds it with live data, and SerialPortTexts keeps only the texts.
 */
#include "serial/port_list.h"

#include <stdlib.h>

#include <map>
#include <memory>

namespace serial {

namespace {

// The device as the system resolves it (links followed), or the path itself.
std::string Resolved(const std::string& path) {
    // With a null buffer realpath allocates the result, which must go back through free. It
    // returns null for a path that does not exist, and the path is then used as given.
    std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
    return real ? std::string(real.get()) : path;
}

std::string WithoutDevPrefix(const std::string& path) {
    // The path must be longer than the prefix, so "/dev/" alone is not cut down to an empty name.
    constexpr std::string_view kDev = "/dev/";
    if (path.size() > kDev.size() && path.compare(0, kDev.size(), kDev) == 0) {
        return path.substr(kDev.size());
    }
    return path;
}

PortListEntry MakeEntry(int number, std::string device, std::string description) {
    PortListEntry entry;
    entry.portNumber = number;
    entry.device = std::move(device);
    entry.description = std::move(description);
    entry.text = "COM" + std::to_string(number) + " (" + entry.device;
    if (!entry.description.empty()) entry.text += ", " + entry.description;
    entry.text += ")";
    return entry;
}

}  // namespace

std::vector<PortListEntry> BuildPortList(const std::vector<FoundDevice>& found,
                                         const std::vector<ComNameMap::Mapping>& mapped) {
    // The map keeps one entry per number and gives the ascending order of the result.
    std::map<int, PortListEntry> byNumber;
    for (const FoundDevice& device : found) {
        const std::optional<int> number = ComNameMap::FixedNumber(device.name);
        // Devices without a fixed number are left out here and appear only if a mapping leads to
        // them.
        if (number) byNumber[*number] = MakeEntry(*number, device.name, device.description);
    }
    for (const ComNameMap::Mapping& mapping : mapped) {
        // A mapped path that leads to a device we found is shown as that device.
        const std::string target = Resolved(mapping.devicePath);
        const FoundDevice* known = nullptr;
        for (const FoundDevice& device : found) {
            // Both sides are resolved, so a mapping to a link that points at /dev/ttyUSB0 still
            // finds that device and its description.
            if (Resolved(device.devnode) == target) known = &device;
        }
        // Only the entry under this number is replaced. If COM5 is mapped to ttyUSB0, the device
        // is listed as COM5 and also as COM33.
        byNumber[mapping.portNumber] =
            known != nullptr
                ? MakeEntry(mapping.portNumber, known->name, known->description)
                : MakeEntry(mapping.portNumber, WithoutDevPrefix(mapping.devicePath), "");
    }
    std::vector<PortListEntry> list;
    list.reserve(byNumber.size());
    for (auto& [number, entry] : byNumber) list.push_back(std::move(entry));
    return list;
}

std::vector<PortListEntry> ListSerialPorts(const ComNameMap& names) {
    return BuildPortList(FindSerialDevices(), names.MappedPorts());
}

std::vector<std::string> SerialPortTexts(const ComNameMap& names) {
    std::vector<std::string> texts;
    for (PortListEntry& entry : ListSerialPorts(names)) texts.push_back(std::move(entry.text));
    return texts;
}

}  // namespace serial
