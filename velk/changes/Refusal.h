#pragma once

#include <cstdint>

#include "foundation/Enums.h"
#include "foundation/Ret.h"

/// Why the family refused a request: the API return code beside Ret::kBadParameter.
enum class Refusal : std::int32_t {
    Unspecified = 0,
    NoChunks = 1,
    LevelNotSupported = 2,
    MemberCount = 3,
    TooManySingleDrives = 4,
    NoSuchDrive = 5,  ///< A chunk or a record's entry does not name the drive that it should.
    /// A drive that an array, a spare or a single drive claims; or, for any change, a drive,
    /// spare or logical drive that the controller no longer has as the last build saw it.
    DriveInUse = 6,
    DriveTooSmall = 7,
    DriveHasPartition = 8,
    DriveNotReady = 9,  ///< Not answered: nothing asks a drive whether it is ready.
    TaskRunning = 10,
    StripeSize = 11,
    ChunkSize = 12,
    RecordUnreadable = 14,
    RecordOfSpare = 15,  ///< The array's record carries the spare flag.
    NotThisSpare = 16,   ///< The array's or the spare's record does not describe this spare.
    NotOneMemberLost = 17,
    NoMemberLost = 18,
    BlockFailed = 19,
    NoSpareSupport = 20,
    BadSnapshot = 21,

    // The upgrade of a controller's firmware. The first two also stand beside Ret::kNotSupported.
    NotFlashable = 22,
    WrongHardware = 23,  ///< An unknown flash chip, or an image for other PCI IDs.
    ImageIncompatible = 24,
    FlashWriteFailed = 25,
    FlashDiffers = 26,
    ImageDamaged = 27,
    FlashReadFailed = 28,
    ImageInaccessible = 29,
};

/// Where a failed request led to the refusal, pass its result as `ret`: the other words are kept.
inline Ret badParameter(Refusal reason, Ret ret = Ret()) {
    ret.setReturn(Ret::kBadParameter);
    ret.setAPIReturn(codeOf(reason));
    return ret;
}

/// `ret`, with the step of an operation at which it arose as its unsigned return value. Each
/// operation numbers its own steps.
inline Ret atStep(Ret ret, std::uint32_t step) {
    ret.setUnsignedReturn(step);
    return ret;
}
