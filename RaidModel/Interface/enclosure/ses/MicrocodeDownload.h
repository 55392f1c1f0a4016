#pragma once

#include <cstdint>
#include <functional>

#include "RaidModel/Interface/enclosure/pages/SESMicrocodeStatusPage.h"
#include "foundation/ByteView.h"
#include "foundation/Ret.h"

class SES2EnclosureDevice;

/// The steps of sending one firmware image to an enclosure's primary subenclosure. Each answers
/// Ret::kMoreInfo, with the status as its unsigned value, when the enclosure turns the image down.
class MicrocodeDownload {
public:
    /// Is told of each piece, and of its offset, just before it is sent.
    using Announce = std::function<void(ByteView piece, std::uint32_t offset)>;

    explicit MicrocodeDownload(SES2EnclosureDevice& enclosure) : enclosure_(enclosure) {}

    Ret readStatus();
    const SESMicrocodeStatus& status() const { return status_; }

    /// After readStatus(): quiesces the enclosure, unless that status says it is busy.
    Ret begin();
    /// Stops at the first piece that was lost or refused.
    Ret send(std::uint8_t bufferID, ByteView image, std::uint32_t pieceSize,
             const Announce& announce);
    /// Waits until the enclosure has stored the image, and releases it if it has.
    Ret finish();

private:
    Ret sendPiece(std::uint8_t bufferID, ByteView image, std::uint32_t offset, ByteView piece);
    Ret refusal() const;

    SES2EnclosureDevice& enclosure_;
    SESMicrocodeStatus status_;
};
