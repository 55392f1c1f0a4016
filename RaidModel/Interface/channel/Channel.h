#pragma once

#include "RaidModel/Interface/channel/DeviceHolder.h"
#include "foundation/Ret.h"

class Adapter;

/// One bus of a controller. It stamps its ID into all that is added below it, and keeps lists of
/// its devices by class.
class Channel : public DeviceHolder {
public:
    static constexpr char kTypeName[] = "Channel";

    Channel();
    Channel(Adapter* adapter, std::uint32_t channelID, EnumChannelType type, EnumSpeed speed);
    /// Copies carry the controller, ID, type and speed, not the devices or the place in the tree.
    Channel(const Channel& other);
    Channel& operator=(const Channel& other);
    ~Channel() override;

    bool operator==(const Channel& other) const {
        return adapter_ == other.adapter_ && getChannelID() == other.getChannelID();
    }

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    void descendantAdded(RaidObject* object) override;
    /// Takes the address, speed and type from the attributes that have been collected.
    virtual void build();

    Adapter* getAdapter() const { return adapter_; }
    EnumSpeed getTransferSpeed() const { return transferSpeed_; }
    EnumChannelType getChannelType() const { return channelType_; }

    virtual Ret identifyDevice(bool /*on*/) { return notSupported(); }
    virtual Ret setTransferSpeed(EnumSpeed) { return notSupported(); }

protected:
    /// Rebuilds the channel and its devices from its element, and leaves the parser on the
    /// element's end.
    void readChannel(Adapter* adapter, SimpleXmlParser& parser);

private:
    Owned<RaidObject> readDevice(SimpleXmlParser& parser);

    Adapter* adapter_ = nullptr;
    EnumChannelType channelType_ = EnumChannelType::SCSI;
    EnumSpeed transferSpeed_ = EnumSpeed::Unset;
};
