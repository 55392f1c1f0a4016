#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/LDTree.h"
#include "foundation/MutableByteView.h"
#include "transport/zyrona/CommandBlock.h"

/// The header in front of the data area of every firmware request. Does not own its bytes.
class ZyronaRequest {
public:
    static constexpr std::size_t kSize = 656;

    enum class Direction : std::uint8_t {
        In = 0,    ///< From the target into the data area.
        Out = 1,   ///< From the data area to the target, or no data.
        Both = 2,  ///< The reply replaces the data sent.
    };

    /// Completion statuses. All others are failures without sense data.
    enum Status : std::uint16_t {
        kGood = 0,
        kCheckCondition = 2,
        kAlsoGood = 12,
        kGeneratedSense = 0x80,  ///< The sense data is the firmware's, not a device's.
    };

    /// Time-outs, in seconds.
    static constexpr std::uint16_t kFirmwareTimeout = 60, kDeviceTimeout = 5;

    /// What tells one request from another.
    struct Fields {
        CommandBlock cdb;
        Direction direction;
        std::size_t dataLength = 0;
        ByteView data = {};  ///< Copied to the start of the data area; must lie outside it.
        std::uint16_t timeout = kFirmwareTimeout;
        std::uint16_t senseLength = 16;
        std::uint16_t bufferCount = 1;  ///< 0 for a request without data.
        const _LDTree* path = nullptr;  ///< In place of the command's own path.
    };

    explicit ZyronaRequest(MutableByteView bytes) : bytes_(bytes.sub(0, kSize)) {}

    /// Writes the request's fields into a zeroed header.
    void fill(const Fields& fields, const _LDTree& path, std::uint32_t dataAddress) const;

    MutableByteView getRQ_CDB() const { return bytes_.sub(RQ_CDB, CommandBlock::kMaxSize); }
    std::uint16_t getRQ_Status() const { return bytes_.le16(RQ_Status); }
    ByteView getRQ_SenseData() const { return bytes_.sub(RQ_SenseData); }

private:
    enum Offset : std::size_t {
        RQ_Path = 4,
        RQ_Direction = 56,
        RQ_Constant = 57,
        RQ_CDB = 60,
        RQ_CDBLength = 72,
        RQ_Timeout = 74,
        RQ_SenseLength = 76,
        RQ_Status = 78,
        RQ_BufferCount = 80,
        RQ_DataAddress = 88,
        RQ_DataLength = 92,
        RQ_SenseData = 608,
    };

    MutableByteView bytes_;
};
