#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "RaidModel/Interface/RaidObject.h"
#include "RaidModel/Interface/enclosure/safte/SafteCodes.h"
#include "foundation/ByteView.h"

class SafteConfig;

/// The state of a SAF-TE enclosure's elements at the time it was read.
class SafteStatus : public RaidObject {
public:
    static constexpr char kTypeName[] = "SafteStatus";

    /// One byte for each element of a kind. Only the first `kCapacity` are kept; the rest, and
    /// those never stored, read as `kCleared`.
    template <std::size_t kCapacity, std::uint8_t kCleared>
    class Series {
    public:
        Series() { bytes_.fill(kCleared); }

        /// Takes the bytes of `count` elements from `byteAt(index)`.
        void assign(std::size_t count, auto byteAt) {
            size_ = std::min(count, kCapacity);
            for (std::size_t i = 0; i < size_; ++i) bytes_[i] = byteAt(i);
        }

        static constexpr std::size_t capacity() { return kCapacity; }
        /// The whole capacity until something was assigned.
        std::size_t size() const { return size_; }
        std::uint8_t operator[](std::size_t i) const {
            return i < kCapacity ? bytes_[i] : kCleared;
        }

    private:
        std::array<std::uint8_t, kCapacity> bytes_;
        std::size_t size_ = kCapacity;
    };

    static constexpr std::uint8_t kNoDevice = 0xFF;
    /// In tempFlags1: some sensor is out of range.
    static constexpr std::uint8_t kTemperatureAlert = 0x80;

    struct Readings {
        Series<32, codeOf(SafteFanStatus::Unknown)> fans;
        Series<32, codeOf(SaftePowerSupplyStatus::Unknown)> powerSupplies;
        Series<64, kNoDevice> slotDeviceIDs;
        SafteDoorLockStatus doorLock = SafteDoorLockStatus::Unknown;
        SafteSpeakerStatus speaker = SafteSpeakerStatus::Off;
        Series<32, 0> temperatures;
        std::uint8_t tempFlags1 = 0;
        std::uint8_t tempFlags2 = 0;
    };

    SafteStatus();
    /// Copies the readings, not the place in the tree.
    SafteStatus(const SafteStatus& other);
    ~SafteStatus() override;

    bool isInstanceOf(const char* name) const override {
        return sameName(name, kTypeName) || RaidObject::isInstanceOf(name);
    }
    const char* typeName() const override { return kTypeName; }
    const char* serializedName() const override { return kTypeName; }
    void writeTo(Writer* writer) const override;

    void clearFields() { readings_ = {}; }
    /// Decodes an enclosure status buffer, whose layout follows from the counts of `config`.
    void initFieldsFromData(const SafteConfig& config, ByteView buffer);

    const Readings& readings() const { return readings_; }
    Readings& editReadings() { return readings_; }

    /// The lowest slot that holds the device, or MAX_LONG.
    std::int32_t getSlotNumberFromDeviceID(std::int32_t deviceID) const;
    /// MAX_LONG for a slot that the record has no room for.
    std::int32_t getDeviceIDFromSlotNumber(std::int32_t slot) const;

private:
    Readings readings_;
};
