#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "RaidModel/Interface/RaidObject.h"
#include "foundation/FixedText.h"
#include "foundation/Ret.h"

class Adapter;
class Channel;
class SATACommand;
class SCSICommand;

/// One device on a controller's channel. Its ID is the device ID of its address, which it stamps
/// into everything added below it. A text that is too long is cut, and a null one is empty.
class PhysicalDevice : public RaidObject {
public:
    static constexpr char kTypeName[] = "PhysicalDevice";

    /// A speed in MB/s, and its code.
    struct Speed {
        std::int32_t rate = 0;
        EnumSpeed code = EnumSpeed::Unset;
    };

    PhysicalDevice();
    /// Takes the interface type from `channel`, which may be null.
    PhysicalDevice(Adapter* adapter, Channel* channel, std::uint32_t deviceID,
                   EnumPhysicalDeviceType deviceType, const char* vendor, const char* model,
                   const char* serialNumber, const char* firmwareLevel,
                   EnumPhysicalDeviceState state, const char* fruNumber);
    /// Carries neither the SATA ports nor the place in the tree.
    PhysicalDevice(const PhysicalDevice& other);
    /// Also keeps this device's own speeds and its reason for being unsupported.
    PhysicalDevice& operator=(const PhysicalDevice& other);
    ~PhysicalDevice() override;

    /// Compares controller, channel, device ID, type, state and the five texts.
    bool operator==(const PhysicalDevice& other) const;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    /// Leaves the device's texts as they were written: with 7-bit characters only.
    void writeTo(Writer* writer) const override;
    void descendantAdded(RaidObject* added) override;

    // Operations on the device itself. A controller family overrides those it supports.

    virtual Ret setState(EnumPhysicalDeviceState) { return notSupported(); }
    virtual Ret setITNexusLossTime(std::uint16_t) { return notSupported(); }
    virtual Ret scsiPassThruCommand(SCSICommand&) { return notSupported(); }
    virtual Ret sataPassThruCommand(SATACommand&) { return notSupported(); }
    virtual Ret upgradeFirmware(const char* /*path*/, bool) { return notSupported(); }
    virtual Ret identifyDevice(bool /*on*/) { return notSupported(); }

    /// Takes the address and the fields from the attributes that a rebuild has collected. A field
    /// whose attribute is absent becomes 0, false or empty.
    void build();

    Adapter* getAdapter() const { return adapter; }
    Channel* getChannel() const { return channel; }
    EnumPhysicalDeviceType getDeviceType() const { return deviceType; }
    const char* getVendor() const { return vendor.c_str(); }
    const char* getModel() const { return model.c_str(); }
    const char* getSerialNumber() const { return serialNumber.c_str(); }
    const char* getFirmwareLevel() const { return firmwareLevel.c_str(); }
    const char* getFruNumber() const { return fruNumber.c_str(); }
    EnumPhysicalDeviceState getState() const { return state; }
    std::uint32_t getSetSpeed() const { return setSpeed; }
    std::uint32_t getNegotiatedSpeed() const { return negotiatedSpeed; }
    EnumSpeed getEnumeratedSetSpeed() const { return enumeratedSetSpeed; }
    EnumSpeed getEnumeratedNegotiatedSpeed() const { return enumeratedNegotiatedSpeed; }
    std::uint32_t getWWN0() const { return wwn0; }
    std::uint32_t getWWN1() const { return wwn1; }
    const char* getWWN() const { return wwn.c_str(); }
    bool isITNexusLossTimeChangeable() const { return I_T_nexusLossTimeChangeable; }
    EnumChannelType getInterfaceType() const { return interfaceType; }
    std::int32_t getSataPortNumber() const { return sataPort; }
    std::uint32_t getNumSASPhys() const { return sasPhys.size(); }
    SASPhy* getSASPhy(std::uint32_t index) const { return entryAt(sasPhys, index); }

    // These change the object only, never the device.

    void setStateProperty(EnumPhysicalDeviceState newState) { state = newState; }
    void setInterfaceType(EnumChannelType type) { interfaceType = type; }
    void setVendor(const char* text) { vendor = text; }
    void setModel(const char* text) { model = text; }
    void setSerialNumber(const char* text) { serialNumber = text; }
    void setWWN0(std::uint32_t low);
    void setWWN1(std::uint32_t high);
    /// Rebuilds the WWN text: the low word, then the high one, each least significant byte first.
    void updateWWN();

protected:
    using IdentityText = FixedText<33>;
    using SerialNumberText = FixedText<257>;
    using WWNText = FixedText<17>;

    /// A device with the controller, channel, ID and texts of `other`, and nothing else of it.
    PhysicalDevice(const PhysicalDevice& other, EnumPhysicalDeviceType deviceType,
                   EnumPhysicalDeviceState state);

    void setSpeeds(Speed set, Speed negotiated) {
        setSpeed = set.rate;
        enumeratedSetSpeed = set.code;
        negotiatedSpeed = negotiated.rate;
        enumeratedNegotiatedSpeed = negotiated.code;
    }

    /// What an XML constructor does before it reads.
    void prepareRebuild(Adapter* owner, Channel* bus, std::uint32_t expectedAttributes);

    /// Reads the element that the parser stands on, adds its phys, and ends with build(). Items of
    /// other elements go to `onOtherItem`; by then the device has its ID to stamp children with.
    void readDevice(SimpleXmlParser& parser, const std::function<void()>& onOtherItem = nullptr);

    Adapter* adapter = nullptr;
    Channel* channel = nullptr;
    EnumPhysicalDeviceType deviceType = EnumPhysicalDeviceType::Disk;
    mutable IdentityText vendor;
    mutable IdentityText model;
    mutable SerialNumberText serialNumber;
    mutable IdentityText firmwareLevel;
    EnumPhysicalDeviceState state = EnumPhysicalDeviceState::Ready;
    mutable IdentityText fruNumber;
    std::uint32_t setSpeed = 0;
    std::uint32_t negotiatedSpeed = 0;
    EnumSpeed enumeratedSetSpeed = EnumSpeed::Unset;
    EnumSpeed enumeratedNegotiatedSpeed = EnumSpeed::Unset;
    std::uint32_t wwn0 = 0;
    std::uint32_t wwn1 = 0;
    mutable WWNText wwn{"0000000000000000"};
    std::uint16_t I_T_nexusLossTime = 0;
    bool I_T_nexusLossTimeChangeable = false;
    EnumChannelType interfaceType = EnumChannelType::SCSI;
    std::int32_t sataPort = MAX_LONG;
    std::int32_t sataMultiplierPort = MAX_LONG;
    std::uint32_t unsupportedDeviceReason = 0;
    std::vector<SASPhy*> sasPhys;

private:
    static auto comparedFields(auto& device);
    template <typename Device, typename Visitor>
    static void forEachField(Device& device, Visitor visit);
};
