// Readable names for the rows of parameterised tests, from the words that describe them.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// "rate 2 % off" gives "Rate2Off": letters and digits only, each word capitalised.
inline std::string RowName(std::string_view words) {
    std::string name;
    bool upper = true;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            upper = true;
            continue;
        }
        name.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
        upper = false;
    }
    return name.empty() ? std::string("Row") : name;
}

}  // namespace testsupport
