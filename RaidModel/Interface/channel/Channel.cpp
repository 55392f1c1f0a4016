#include "RaidModel/Interface/channel/Channel.h"

#include "RaidModel/Interface/xml/XmlFields.h"

Channel::Channel() { const auto scope = traceScope("Channel::Channel()"); }

Channel::Channel(Adapter* adapter, std::uint32_t channelID, EnumChannelType type, EnumSpeed speed)
    : adapter_(adapter), channelType_(type), transferSpeed_(speed) {
    const auto scope = traceScope("Channel::Channel(Adapter *, ...)");
    addr.setChannelID(channelID);
}

Channel::Channel(const Channel& other) : DeviceHolder() {
    const auto scope = traceScope("Channel::Channel(const Channel &)");
    *this = other;
}

Channel::~Channel() { const auto scope = traceScope("Channel::~Channel()"); }

Channel& Channel::operator=(const Channel& other) {
    addr.setChannelID(other.getChannelID());
    adapter_ = other.adapter_;
    channelType_ = other.channelType_;
    transferSpeed_ = other.transferSpeed_;
    return *this;
}

void Channel::descendantAdded(RaidObject* object) {
    RaidObject::descendantAdded(object);
    object->editAddr().setChannelID(getChannelID());
    devices.file(object);
}

void Channel::writeTo(Writer* writer) const {
    RaidObject::writeTo(writer);
    const FieldWriter write(writer);
    write("transferSpeed", transferSpeed_);
    write("channelSpeed", transferSpeed_);
    write("channelType", channelType_);
}

void Channel::build() {
    initBaseAttributes();
    const FieldReader read(attributes);
    read.as<std::uint32_t>("transferSpeed", transferSpeed_);
    read.as<std::uint32_t>("channelType", channelType_);
}
