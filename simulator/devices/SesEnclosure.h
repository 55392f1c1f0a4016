#pragma once

#include <map>
#include <set>

#include "simulator/devices/Device.h"

namespace sim {

class Disk;

/// An enclosure services device. It starts with its slots, two power supplies, two fans, a
/// temperature sensor, an alarm and the enclosure element, in that order.
class SesEnclosure : public Device {
public:
    enum ElementType : std::uint8_t {
        kDeviceSlot = 0x01,
        kPowerSupply = 0x02,
        kCooling = 0x03,
        kTemperature = 0x04,
        kAlarm = 0x06,
        kEnclosure = 0x0E,
        kArraySlot = 0x17,
    };

    struct Element {
        std::string descriptor{};
        Bytes status{1, 0, 0, 0};  ///< a slot's also shows its disk and its identify light
        Disk* disk = nullptr;
        bool sas = true;  ///< whether a slot's additional status is of the SAS kind
        /// What was last written with SELECT set, by enclosure control and by array control page.
        Bytes control = Bytes(4);
        Bytes arrayControl = Bytes(4);
    };

    struct Group {
        std::uint8_t type;
        std::vector<Element> elements;
    };

    /// The download of microcode.
    struct Download {
        std::map<int, Bytes> images;  ///< the complete ones, by buffer ID
        std::uint8_t status = 0;
        int storingPolls = 2;          ///< status reads that say "storing" after the last piece
        std::uint8_t finalStatus = 0;  ///< and what the later ones say
    };

    /// A null among `slots` is an empty slot.
    SesEnclosure(const DeviceSpec& spec, const std::vector<Disk*>& slots);

    std::vector<Group> groups;  ///< set the first one's type for slots of the other kind
    Bytes pages{0x00, 0x01, 0x02, 0x06, 0x07, 0x0A, 0x0E};
    std::uint64_t logicalId = 0;  ///< 0 for its SAS address
    std::uint32_t generation = 1;
    bool reportsBays = true;  ///< the bay of a slot is its position plus `firstBay`
    int firstBay = 0;
    Download download;
    /// Pages sent whole, as they stand, in place of those made from `groups`; the requests that
    /// change something still act on the groups.
    std::map<std::uint8_t, Bytes> givenPages;

    Element& slot(std::size_t position) { return groups.front().elements.at(position); }
    /// The first element of a type.
    Element& element(ElementType type);
    std::set<int> identifiedSlots() const;
    bool isIdentified();

    Reply execute(const Request& request) override;

private:
    Bytes inquiryData() const override;
    Reply receive(std::uint8_t code);
    Bytes configuration() const;
    Bytes elementStatus() const;
    Bytes elementDescriptors() const;
    Bytes additionalStatus() const;
    Bytes downloadStatus();
    Reply send(const Bytes& page);
    Reply control(const Bytes& page, Bytes Element::*target);
    void takePiece(const Bytes& page);

    Bytes partialImage_;
    int pollsLeft_ = 0;
};

}  // namespace sim
