#pragma once

#include "RaidModel/Interface/channel/Channel.h"

/// A group of SAS ports.
class SASChannel : public Channel {
public:
    static constexpr char kTypeName[] = "SASChannel";

    SASChannel();
    SASChannel(Adapter* adapter, std::uint32_t channelID, EnumSpeed speed);
    /// Rebuilds the channel and its devices, and leaves the parser on the element's end.
    SASChannel(Adapter* adapter, SimpleXmlParser& parser);
    SASChannel(const SASChannel& other);
    SASChannel& operator=(const SASChannel&) = default;
    ~SASChannel() override;

    bool operator==(const SASChannel& other) const {
        return Channel::operator==(other) && getTransferSpeed() == other.getTransferSpeed();
    }

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || sameName(name, "SasChannel") ||
               Channel::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    using Channel::build;
    void build(Adapter* adapter, SimpleXmlParser& parser);
};
