#pragma once

#include "RaidModel/Interface/System.h"

/// The root of the family's tree. It is filled once; every configuration build makes a new one.
class VelkSystem : public System {
public:
    static constexpr char kTypeName[] = "VelkSystem";

    VelkSystem();
    /// An empty system: nothing is copied.
    VelkSystem(const VelkSystem& other);
    ~VelkSystem() override;

    /// The document calls the root "System" all the same.
    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || System::isInstanceOf(name);
    }

    using System::buildChildren;
    /// Leaves `ret` alone: a controller that cannot be built is only missing from the tree.
    void buildChildren(MebraLib* lib, Ret& ret) override;
    /// Scans afresh, so the answer may differ from the number of controllers in the tree.
    std::uint32_t getControllerCount(MebraLib* lib, Ret& ret) override;
};
