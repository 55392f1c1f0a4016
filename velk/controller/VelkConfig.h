#pragma once

#include "RaidModel/Interface/controller/Config.h"
#include "velk/VelkNode.h"

/// A controller's one configuration. Its children are the controller's logical drives.
class VelkConfig : public VelkNode<VelkConfig, Config> {
public:
    static constexpr char kTypeName[] = "VelkConfig";

    VelkConfig() = default;
    explicit VelkConfig(std::int32_t configID) : VelkNode(configID) { traceConstruction(); }
};
