/*
 * Implements a stored configuration that consists of one ID, which is all that copying, assigning
 * and writing carry.
 */
#include "RaidModel/Interface/controller/Config.h"

#include "RaidModel/Interface/xml/Writer.h"

Config::Config() { const auto scope = traceScope("Config::Config()"); }

Config::Config(std::int32_t configID) : configID_(configID) {
    const auto scope = traceScope("Config::Config(int configIDIN)");
}

Config::Config(const Config& other) : RaidObject(), configID_(other.configID_) {
    const auto scope = traceScope("Config::Config(const Config &)");
}

Config::~Config() { const auto scope = traceScope("Config::~Config()"); }

// The base class's assignment is left out on purpose of keeping this object's own place in the
// tree.
Config& Config::operator=(const Config& other) {
    configID_ = other.configID_;
    return *this;
}

void Config::writeTo(Writer* writer) const { writer->writeInt("configID", configID_); }
