#pragma once

// Whole files. Name them as the library does ("/var/log/krtrace.txt"): the sandbox maps the name.

#include <cstdint>
#include <string>
#include <string_view>

/// Empty for a missing file.
std::string readFile(const std::string& path);

/// Creates or replaces the file; fails the test if it cannot.
void writeFile(const std::string& path, std::string_view contents = {});

/// Creates or replaces the file by `size` zero bytes, which take no room.
void writeZeros(const std::string& path, std::uintmax_t size);

bool fileExists(const std::string& path);
