#include "serial/port_list.h"

#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <iterator>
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
    const std::string digits = std::to_string(number);
    entry.text.reserve(3 + digits.size() + 2 + entry.device.size() + 2 + entry.description.size() +
                       1);
    entry.text.append("COM").append(digits).append(" (").append(entry.device);
    if (!entry.description.empty()) entry.text.append(", ").append(entry.description);
    entry.text.push_back(')');
    return entry;
}

// By number; of entries of one number, the last. The map comes sorted already, so the sort is
// skipped then.
void SortKeepingTheLastOfEachNumber(std::vector<PortListEntry>* entries) {
    const auto byNumber = [](const PortListEntry& a, const PortListEntry& b) {
        return a.portNumber < b.portNumber;
    };
    if (!std::is_sorted(entries->begin(), entries->end(), byNumber)) {
        std::stable_sort(entries->begin(), entries->end(), byNumber);
    }
    auto kept = entries->begin();
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const auto next = std::next(it);
        if (next != entries->end() && next->portNumber == it->portNumber) continue;
        if (kept != it) *kept = std::move(*it);
        ++kept;
    }
    entries->erase(kept, entries->end());
}

}  // namespace

std::vector<PortListEntry> BuildPortList(const std::vector<FoundDevice>& found,
                                         const std::vector<ComNameMap::Mapping>& mapped) {
    std::vector<PortListEntry> fixed;
    for (const FoundDevice& device : found) {
        const std::optional<int> number = ComNameMap::FixedNumber(device.name);
        if (number) fixed.push_back(MakeEntry(*number, device.name, device.description));
    }
    SortKeepingTheLastOfEachNumber(&fixed);

    // The found devices are resolved once, not once for each entry: a mapped path that leads to
    // one of them is shown as that device (the last found of that path, if several).
    Resolver resolved;
    std::unordered_map<std::string, const FoundDevice*> foundAt;
    for (const FoundDevice& device : found) foundAt[resolved(device.devnode)] = &device;
    std::vector<PortListEntry> entries;
    entries.reserve(mapped.size());
    for (const ComNameMap::Mapping& mapping : mapped) {
        // With nothing found there is nothing to lead to.
        const auto at =
            foundAt.empty() ? foundAt.end() : foundAt.find(resolved(mapping.devicePath));
        entries.push_back(
            at != foundAt.end()
                ? MakeEntry(mapping.portNumber, at->second->name, at->second->description)
                : MakeEntry(mapping.portNumber, WithoutDevPrefix(mapping.devicePath), ""));
    }
    SortKeepingTheLastOfEachNumber(&entries);

    // An entry of the map takes the place of the found device of its number.
    std::vector<PortListEntry> list;
    list.reserve(fixed.size() + entries.size());
    auto device = fixed.begin();
    for (PortListEntry& entry : entries) {
        for (; device != fixed.end() && device->portNumber < entry.portNumber; ++device) {
            list.push_back(std::move(*device));
        }
        if (device != fixed.end() && device->portNumber == entry.portNumber) ++device;
        list.push_back(std::move(entry));
    }
    for (; device != fixed.end(); ++device) list.push_back(std::move(*device));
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
