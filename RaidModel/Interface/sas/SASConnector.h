#pragma once

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/FixedText.h"

/// One SAS connector of a controller, and where it leads.
class SASConnector : public RaidObject {
public:
    static constexpr char kTypeName[] = "SASConnector";

    /// The channel, device and phy IDs are the connector's own, apart from those of its address.
    struct Properties {
        std::int32_t channelID = MAX_LONG;
        std::int32_t deviceID = MAX_LONG;
        std::int32_t laneID = MAX_LONG;
        ShortText SASaddress{};
        std::int32_t phyID = MAX_LONG;
        std::int32_t connectorID = MAX_LONG;
        std::int32_t connectorType = MAX_LONG;
        ShortText connectorName{};
    };

    SASConnector();
    /// Rebuilds the connector from its element, and leaves the parser on the element's end.
    explicit SASConnector(SimpleXmlParser& parser);
    SASConnector(const SASConnector&) = delete;
    SASConnector& operator=(const SASConnector&) = delete;
    ~SASConnector() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    void build(SimpleXmlParser& parser);

protected:
    Properties properties;
};
