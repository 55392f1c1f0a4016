#pragma once

#include <memory>
#include <optional>
#include <string>

#include "RaidModel/Interface/enclosure/safte/Enclosure.h"
#include "velk/enclosure/VelkEnclosureNode.h"

class EnclosureRound;
class ZyrSafteCommand;

/// A processor device on a Velk controller, which may be a SAF-TE enclosure.
class VelkEnclosure : public VelkEnclosureNode<VelkEnclosure, Enclosure> {
public:
    static constexpr char kTypeName[] = "VelkEnclosure";

    using Enclosure::build;
    /// Null if the controller has no record of the device or it does not answer. One that does not
    /// speak SAF-TE, or fails to, has no SAF-TE data. The caller adds it to `channel`.
    static Owned<VelkEnclosure> build(VelkAdapter* adapter, Channel* channel,
                                      std::uint32_t deviceID, std::uint32_t lun,
                                      const _LDTree& path);

    using VelkEnclosureNode::VelkEnclosureNode;

    // None of these is for an enclosure that was made without a controller.

    /// A request that has read the configuration and the status afresh, or failed to.
    std::unique_ptr<ZyrSafteCommand> readRecords() const;
    /// A request that has sent nothing yet.
    ZyrSafteCommand writingRequest(int dataSize) const;
    /// Asks the enclosure for the state of its slots, by the records that `round` has read of it.
    /// Nothing if it does not tell.
    std::optional<std::uint32_t> takeSlotHash(EnclosureRound& round) const;

private:
    std::string productText() const;
    void readSafteData();
};
