#include "tests/support/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "simulator/Sandbox.h"

using sim::sandbox::realPath;

std::string readFile(const std::string& path) {
    std::ostringstream contents;
    contents << std::ifstream(realPath(path), std::ios::binary).rdbuf();
    return contents.str();
}

void writeFile(const std::string& path, std::string_view contents) {
    std::ofstream file(realPath(path), std::ios::binary);
    if (!(file << contents << std::flush)) ADD_FAILURE() << "cannot write " << path;
}

void writeZeros(const std::string& path, std::uintmax_t size) {
    writeFile(path);
    std::filesystem::resize_file(realPath(path), size);
}

bool fileExists(const std::string& path) { return std::filesystem::exists(realPath(path)); }
