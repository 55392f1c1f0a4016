#pragma once

#include "RaidModel/Interface/channel/Channel.h"

/// A group of SATA ports.
class SATAChannel : public Channel {
public:
    static constexpr char kTypeName[] = "SATAChannel";

    SATAChannel();
    SATAChannel(Adapter* adapter, std::uint32_t channelID, EnumSpeed speed,
                std::uint32_t portCount);
    /// Rebuilds the channel and its devices, and leaves the parser on the element's end.
    SATAChannel(Adapter* adapter, SimpleXmlParser& parser);
    SATAChannel(const SATAChannel& other);
    SATAChannel& operator=(const SATAChannel&) = default;
    ~SATAChannel() override;

    bool operator==(const SATAChannel& other) const {
        return Channel::operator==(other) && getPortCount() == other.getPortCount();
    }

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || sameName(name, "SataChannel") ||
               Channel::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    using Channel::build;
    void build(Adapter* adapter, SimpleXmlParser& parser);

    std::uint32_t getPortCount() const { return portCount_; }

private:
    std::uint32_t portCount_ = 0;
};
