#include "RaidModel/Interface/channel/SATAChannel.h"

#include "RaidModel/Interface/xml/XmlFields.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 5;

}  // namespace

SATAChannel::SATAChannel() : Channel(nullptr, 0, EnumChannelType::SATA, EnumSpeed::Unset) {
    const auto scope = traceScope("SATAChannel::SATAChannel()");
}

SATAChannel::SATAChannel(Adapter* adapter, std::uint32_t channelID, EnumSpeed speed,
                         std::uint32_t portCount)
    : Channel(adapter, channelID, EnumChannelType::SATA, speed), portCount_(portCount) {
    const auto scope = traceScope("SATAChannel::SATAChannel(Adapter *, ...)");
}

SATAChannel::SATAChannel(Adapter* adapter, SimpleXmlParser& parser)
    : Channel(adapter, 0, EnumChannelType::SATA, EnumSpeed::Unset) {
    const auto scope = traceScope("SATAChannel::SATAChannel(SimpleXmlParser &xmlParser...)");
    attributes.setInitElements(kExpectedAttributes);
    build(adapter, parser);
}

SATAChannel::SATAChannel(const SATAChannel& other) : Channel(other), portCount_(other.portCount_) {
    const auto scope = traceScope("SATAChannel::SATAChannel(const SATAChannel &)");
}

SATAChannel::~SATAChannel() { const auto scope = traceScope("SATAChannel::~SATAChannel()"); }

void SATAChannel::writeTo(Writer* writer) const {
    Channel::writeTo(writer);
    writer->writeString("type", "sata");
    writer->writeULong("ports", portCount_);
}

void SATAChannel::build(Adapter* adapter, SimpleXmlParser& parser) {
    readChannel(adapter, parser);
    FieldReader(attributes).as<std::int32_t>("ports", portCount_);
}
