/*
 * Represents a controller's stored configuration as a tree object known by its ID, with operations
 * that a derived class has to supply.
 */
#pragma once

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/Ret.h"

class HardDrive;

/// The RAID configuration that a controller has stored.
class Config : public RaidObject {
public:
    static constexpr char kTypeName[] = "Config";

    Config();
    explicit Config(std::int32_t configID);
    /// Copies carry the configuration ID, not the place in the tree.
    Config(const Config& other);
    Config& operator=(const Config& other);
    ~Config() override;

    // Two configurations are equal if their IDs are, wherever they stand in the tree.
    bool operator==(const Config& other) const { return configID_ == other.configID_; }

    // Tries its own name first and then those of its bases.
    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;

    std::int32_t getConfigID() const { return configID_; }

    // The base versions change nothing and only report that the operation is not supported.
    virtual Ret restoreConfig(HardDrive&) { return notSupported(); }
    virtual Ret resetConfig() { return notSupported(); }
    virtual Ret setConfigId(std::int32_t) { return notSupported(); }

private:
    std::int32_t configID_ = 0;
};
