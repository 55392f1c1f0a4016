#pragma once

#include "RaidModel/Interface/channel/Channel.h"

/// A parallel SCSI bus.
class SCSIChannel : public Channel {
public:
    static constexpr char kTypeName[] = "SCSIChannel";

    SCSIChannel();
    SCSIChannel(Adapter* adapter, std::uint32_t channelID, std::uint32_t initiatorID,
                EnumSpeed speed);
    /// Rebuilds the channel and its devices, and leaves the parser on the element's end.
    SCSIChannel(Adapter* adapter, SimpleXmlParser& parser);
    SCSIChannel(const SCSIChannel& other);
    SCSIChannel& operator=(const SCSIChannel&) = default;
    ~SCSIChannel() override;

    bool operator==(const SCSIChannel& other) const {
        return Channel::operator==(other) && getInitiatorID() == other.getInitiatorID();
    }

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || sameName(name, "ScsiChannel") ||
               Channel::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    using Channel::build;
    virtual void build(Adapter* adapter, SimpleXmlParser& parser);

    /// The controller's own ID on the bus.
    std::uint32_t getInitiatorID() const { return initiatorID_; }
    virtual Ret setInitiatorID(std::uint32_t) { return notSupported(); }

private:
    std::uint32_t initiatorID_ = 0;
};
