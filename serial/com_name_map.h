// Which device a COM port number opens.
//
// First a key "COM<n>" in section "Ports" of config.ini whose value is a device path (a bare
// name such as "ttyUSB0" means /dev/ttyUSB0); otherwise a fixed numbering, so that a device
// keeps its number across runs: ttyS k is COM k+1 (k 0 to 31), ttyUSB k is COM k+33 (k 0 to 31),
// ttyACM k is COM k+65.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace serial {

class ComNameMap {
  public:
    // config.ini in the program's folder.
    ComNameMap();
    explicit ComNameMap(std::string configPath);

    const std::string& ConfigPath() const { return configPath_; }

    // The device path of the port, or nothing for port 0, a negative number or a number that
    // neither the "Ports" section nor the fixed numbering gives.
    std::optional<std::string> DevicePath(int portNumber) const;

    struct Mapping {
        int portNumber = 0;
        std::string devicePath;
    };
    // The entries of "Ports" with a key "COM<n>" (n from 1, no leading zeros) and a value, by
    // number.
    std::vector<Mapping> MappedPorts() const;

    // The fixed numbering, both ways. Names are those under /dev ("ttyUSB0").
    static std::optional<int> FixedNumber(std::string_view deviceName);
    static std::optional<std::string> FixedDeviceName(int portNumber);

    static std::string DefaultConfigPath();

  private:
    std::string MappedValue(int portNumber) const;

    std::string configPath_;
};

}  // namespace serial
