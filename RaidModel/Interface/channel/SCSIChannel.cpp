#include "RaidModel/Interface/channel/SCSIChannel.h"

#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 7;

}  // namespace

SCSIChannel::SCSIChannel() : Channel(nullptr, 0, EnumChannelType::SCSI, EnumSpeed::Unset) {
    const auto scope = traceScope("SCSIChannel::SCSIChannel()");
}

SCSIChannel::SCSIChannel(Adapter* adapter, std::uint32_t channelID, std::uint32_t initiatorID,
                         EnumSpeed speed)
    : Channel(adapter, channelID, EnumChannelType::SCSI, speed), initiatorID_(initiatorID) {
    const auto scope = traceScope("SCSIChannel::SCSIChannel(Adapter *, ...)");
}

SCSIChannel::SCSIChannel(Adapter* adapter, SimpleXmlParser& parser)
    : Channel(adapter, 0, EnumChannelType::SCSI, EnumSpeed::Unset) {
    const auto scope = traceScope("SCSIChannel::SCSIChannel(SimpleXmlParser &xmlParser...)");
    attributes.setInitElements(kExpectedAttributes);
    SCSIChannel::build(adapter, parser);
}

SCSIChannel::SCSIChannel(const SCSIChannel& other)
    : Channel(other), initiatorID_(other.initiatorID_) {
    const auto scope = traceScope("SCSIChannel::SCSIChannel(const SCSIChannel &)");
}

SCSIChannel::~SCSIChannel() { const auto scope = traceScope("SCSIChannel::~SCSIChannel()"); }

void SCSIChannel::writeTo(Writer* writer) const {
    Channel::writeTo(writer);
    writer->writeString("type", "scsi");
    writer->writeULong("initiatorID", initiatorID_);
}

void SCSIChannel::build(Adapter* adapter, SimpleXmlParser& parser) {
    readChannel(adapter, parser);
    FieldReader(attributes).as<std::int32_t>("initiatorID", initiatorID_);
}
