#pragma once

#include <cstddef>
#include <cstdint>

#include "RaidModel/Interface/enclosure/pages/SESElementStatus.h"
#include "foundation/Enums.h"
#include "foundation/MutableByteView.h"

/// One element of a control page that started as all zeros. The enclosure acts only on the
/// elements that are selected. Does not own its bytes.
class SESControlElement {
public:
    SESControlElement(MutableByteView page, std::size_t offset)
        : bytes_(page.sub(offset, SESElementStatus::kSize)) {}

    MutableByteView bytes() const { return bytes_; }

    void select() const { set(kSelect); }

    /// Selects a slot or the enclosure element and switches its identify light. Elements of other
    /// types are left alone.
    void requestIdentify(SESElementType type, bool on) const {
        if (!isSlot(type) && type != SESElementType::Enclosure) return;
        select();
        set(isSlot(type) ? kIdentifySlot : kIdentifyEnclosure, on);
    }

    /// Selects an audible alarm. To enable it, or to stop its tone, takes no further bit.
    void requestAlarmState(EnumAlarmState state) const {
        select();
        set(kDisable, state == EnumAlarmState::Disabled);
        set(kMute, state == EnumAlarmState::Muted);
        set(kCriticalTone, state == EnumAlarmState::Sounding);
    }

    // Each selects a device slot and adds one indication. Only the fault is the enclosure control
    // page's; the others are the array control page's.

    void requestFault() const { request(kFault); }
    void requestOK() const { request(kOK); }
    void requestRebuild() const { request(kRebuild); }
    void requestHotSpare() const { request(kHotSpare); }
    void requestPredictedFailure() const { request(kPredictedFailure); }

private:
    struct Bit {
        std::size_t byte;
        std::uint8_t mask;
    };
    static constexpr Bit kSelect{0, 0x80}, kDisable{0, 0x20}, kIdentifyEnclosure{1, 0x80},
        kIdentifySlot{2, 0x02}, kMute{3, 0x40}, kCriticalTone{3, 0x02};
    static constexpr Bit kFault{3, 0x20}, kOK{1, 0x80}, kRebuild{1, 0x02}, kHotSpare{1, 0x20},
        kPredictedFailure{0, 0x40};

    void set(Bit bit, bool on = true) const { bytes_.setFlag(bit.byte, bit.mask, on); }
    void request(Bit bit) const {
        select();
        set(bit);
    }

    MutableByteView bytes_;
};
