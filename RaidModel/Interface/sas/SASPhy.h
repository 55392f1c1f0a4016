#pragma once

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/FixedText.h"

// The codes of the SAS standard, kept as the phy's source reported them.
enum class EnumSASDeviceType : std::int32_t { None, EndDevice, EdgeExpander, FanoutExpander };
enum class EnumSASNegotiatedLinkRate : std::int32_t { Unknown };
enum class EnumSASProgrammedLinkRate : std::int32_t { NotProgrammable };
enum class EnumSASHardwareLinkRate : std::int32_t { Unknown };
enum class EnumSASRoutingType : std::int32_t { Direct, Subtractive, Table };

/// One phy of a controller, a drive or an enclosure's slot, and what is attached to it. Its ID is
/// the SAS phy ID of its address.
class SASPhy : public RaidObject {
public:
    static constexpr char kTypeName[] = "SASPhy";

    struct Properties {
        ShortText SASaddress{};
        std::uint8_t initiatorProtocols = 0;
        std::uint8_t targetProtocols = 0;
        std::int32_t attachedPhyID = 0;
        ShortText attachedSASaddress{};
        std::uint8_t attachedInitiatorProtocols = 0;
        std::uint8_t attachedTargetProtocols = 0;
        EnumSASDeviceType attachedDeviceType{};
        EnumSASNegotiatedLinkRate negPhyLinkRate{};
        EnumSASProgrammedLinkRate progMinPhyLinkRate{};
        EnumSASProgrammedLinkRate progMaxPhyLinkRate{};
        EnumSASHardwareLinkRate hwMinPhyLinkRate{};
        EnumSASHardwareLinkRate hwMaxPhyLinkRate{};
        std::uint8_t phyChangeCount = 0;
        bool virtualPhy = false;
        std::uint8_t pathTimeout = 0;
        EnumSASRoutingType routingType{};
    };

    SASPhy() = default;
    SASPhy(std::uint32_t phyID, const Properties& properties);
    SASPhy(std::uint32_t phyID, const char* sasAddress, std::uint8_t initiatorProtocols,
           std::uint8_t targetProtocols, std::uint32_t attachedPhyID,
           const char* attachedSASAddress, std::uint8_t attachedInitiatorProtocols,
           std::uint8_t attachedTargetProtocols, EnumSASDeviceType attachedDeviceType,
           EnumSASNegotiatedLinkRate negPhyLinkRate, EnumSASProgrammedLinkRate progMin,
           EnumSASProgrammedLinkRate progMax, EnumSASHardwareLinkRate hwMin,
           EnumSASHardwareLinkRate hwMax, std::uint8_t phyChangeCount, bool virtualPhy,
           std::uint8_t pathTimeout, EnumSASRoutingType routingType);
    /// Rebuilds the phy from its element, and leaves the parser on the element's end.
    explicit SASPhy(SimpleXmlParser& parser);

    /// Copies carry the phy ID and the properties, not the place in the tree.
    SASPhy(const SASPhy& other) : SASPhy(other.getPhyID(), other.properties_) {}
    SASPhy& operator=(const SASPhy& other);

    /// Phys are not told apart by value: any two are equal.
    bool operator==(const SASPhy&) const { return true; }

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;
    void build(SimpleXmlParser& parser);

    std::uint32_t getPhyID() const { return getSASPhyID(); }
    const char* getSASAddress() const { return properties_.SASaddress.c_str(); }
    const Properties& getProperties() const { return properties_; }

private:
    Properties properties_;
};
