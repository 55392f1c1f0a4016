#pragma once

#include <string>

#include "RaidModel/Interface/System.h"
#include "RaidModel/Interface/xml/XMLWriter.h"

/// A root that finds no controllers by itself.
struct PlainSystem : System {
    PlainSystem() : System(EnumMebraLibType::Velk) {}

    using System::buildChildren;
    void buildChildren(MebraLib*, Ret&) override {}
    std::uint32_t getControllerCount(MebraLib* lib, Ret& ret) override {
        return System::getControllerCount(lib, ret);
    }
};

inline std::string documentOf(const RaidObject& root) {
    XMLWriter writer;
    writer.writeTree(root);
    return writer.str();
}
