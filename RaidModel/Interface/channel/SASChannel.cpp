#include "RaidModel/Interface/channel/SASChannel.h"

#include "RaidModel/Interface/xml/Writer.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 4;

}  // namespace

SASChannel::SASChannel() : Channel(nullptr, 0, EnumChannelType::SAS, EnumSpeed::Unset) {
    const auto scope = traceScope("SASChannel::SASChannel()");
}

SASChannel::SASChannel(Adapter* adapter, std::uint32_t channelID, EnumSpeed speed)
    : Channel(adapter, channelID, EnumChannelType::SAS, speed) {
    const auto scope = traceScope("SASChannel::SASChannel(Adapter *, ...)");
}

SASChannel::SASChannel(Adapter* adapter, SimpleXmlParser& parser)
    : Channel(adapter, 0, EnumChannelType::SAS, EnumSpeed::Unset) {
    const auto scope = traceScope("SASChannel::SASChannel(SimpleXmlParser &xmlParser...)");
    attributes.setInitElements(kExpectedAttributes);
    build(adapter, parser);
}

SASChannel::SASChannel(const SASChannel& other) : Channel(other) {
    const auto scope = traceScope("SASChannel::SASChannel(const SASChannel &)");
}

SASChannel::~SASChannel() { const auto scope = traceScope("SASChannel::~SASChannel()"); }

void SASChannel::writeTo(Writer* writer) const {
    Channel::writeTo(writer);
    writer->writeString("type", "sas");
}

void SASChannel::build(Adapter* adapter, SimpleXmlParser& parser) { readChannel(adapter, parser); }
