#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

/// The bytes of "5A 00 08".
inline std::vector<std::uint8_t> hex(const std::string& text) {
    std::istringstream numbers(text);
    std::vector<std::uint8_t> bytes;
    for (unsigned byte; numbers >> std::hex >> byte;) bytes.push_back(byte);
    return bytes;
}
