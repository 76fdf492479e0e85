#include "serial/port_list.h"

#include <dirent.h>
#include <stdlib.h>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace serial {

namespace {

// Paths as the system resolves them (links followed; a path that leads nowhere stays as it is).
// The system is asked about a path only when its folder lists its name: mapped paths often name
// devices that are not there, and one listing of /dev answers for all of those at once, where
// asking for each would cost a lookup of its own.
class Resolver {
  public:
    std::string operator()(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!name.empty() && name != "." && name != "..") {
            const std::string folder = slash == std::string::npos ? "."
                                       : slash == 0               ? "/"
                                                                  : path.substr(0, slash);
            const Names& names = Listing(folder);
            if (names && names->count(name) == 0) return path;
        }
        std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
        return real ? std::string(real.get()) : path;
    }

  private:
    // The names in a folder; nothing when it cannot be listed.
    using Names = std::optional<std::unordered_set<std::string>>;

    const Names& Listing(const std::string& folder) {
        auto [it, fresh] = folders_.try_emplace(folder);
        if (!fresh) return it->second;
        struct Closer {
            void operator()(DIR* d) const { closedir(d); }
        };
        std::unique_ptr<DIR, Closer> dir(opendir(folder.c_str()));
        if (!dir) return it->second;
        it->second.emplace();
        while (const dirent* entry = readdir(dir.get())) it->second->insert(entry->d_name);
        return it->second;
    }

    std::unordered_map<std::string, Names> folders_;
};

std::string WithoutDevPrefix(const std::string& path) {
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
    std::map<int, PortListEntry> byNumber;
    for (const FoundDevice& device : found) {
        const std::optional<int> number = ComNameMap::FixedNumber(device.name);
        if (number) byNumber[*number] = MakeEntry(*number, device.name, device.description);
    }
    // Each device resolved once, however many entries there are: a mapped path that leads to a
    // device we found is shown as that device (the last found of that path, if several).
    Resolver resolved;
    std::unordered_map<std::string, const FoundDevice*> foundAt;
    for (const FoundDevice& device : found) foundAt[resolved(device.devnode)] = &device;
    std::unordered_map<std::string, const FoundDevice*> mappedTo;
    for (const ComNameMap::Mapping& mapping : mapped) {
        auto [known, fresh] = mappedTo.try_emplace(mapping.devicePath, nullptr);
        // With nothing found there is nothing to lead to.
        if (fresh && !foundAt.empty()) {
            const auto device = foundAt.find(resolved(mapping.devicePath));
            if (device != foundAt.end()) known->second = device->second;
        }
        const FoundDevice* device = known->second;
        byNumber[mapping.portNumber] =
            device != nullptr
                ? MakeEntry(mapping.portNumber, device->name, device->description)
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
