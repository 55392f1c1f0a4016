#include "RaidModel/Interface/enclosure/ses/MicrocodeDownload.h"

#include <chrono>

#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "foundation/os/MilliSleep.h"

namespace {

constexpr std::uint8_t kPrimarySubenclosure = 0;
constexpr std::uint8_t kWithOffsetsSaveAndActivate = 7;

// The caller holds the lock of every process that uses the library, so the wait must end.
constexpr std::chrono::milliseconds kPollPause{100};
constexpr std::chrono::minutes kStoringLimit{10};

}  // namespace

Ret MicrocodeDownload::readStatus() {
    return enclosure_.getDownloadMicrocodeStatus(kPrimarySubenclosure, status_.code,
                                                 status_.additional);
}

Ret MicrocodeDownload::begin() {
    return status_.isIdle() ? enclosure_.quiesceForDownload(true) : Ret(Ret::kBusy);
}

Ret MicrocodeDownload::send(std::uint8_t bufferID, ByteView image, std::uint32_t pieceSize,
                            const Announce& announce) {
    for (std::uint32_t offset = 0; offset < image.size(); offset += pieceSize) {
        const ByteView piece = image.sub(offset, pieceSize);
        announce(piece, offset);
        if (Ret ret = sendPiece(bufferID, image, offset, piece); failed(ret)) return ret;
    }
    return Ret();
}

Ret MicrocodeDownload::sendPiece(std::uint8_t bufferID, ByteView image, std::uint32_t offset,
                                 ByteView piece) {
    Buffer data(piece);
    if (data.empty()) return Ret(Ret::kResourceFailure);

    const Ret sent = enclosure_.sendDownloadMicrocodeControlPage(
        kPrimarySubenclosure, kWithOffsetsSaveAndActivate, bufferID, offset, image.size(), data);
    if (Ret read = readStatus(); failed(read)) return failed(sent) ? sent : read;
    if (status_.isError()) return refusal();

    // An enclosure that starts storing may never answer the last piece. Otherwise the status
    // cannot vouch for a failed send: an enclosure that received nothing is idle too.
    const bool wasLast = offset + piece.size() == image.size();
    const bool hasAll = wasLast && (status_.isStoring() || status_.isComplete());
    return hasAll ? Ret() : sent;
}

Ret MicrocodeDownload::finish() {
    const auto deadline = std::chrono::steady_clock::now() + kStoringLimit;
    for (std::chrono::milliseconds paused{0};; paused += kPollPause) {
        if (Ret ret = readStatus(); failed(ret)) return ret;
        if (!status_.isStoring()) break;
        // The polls themselves can be slow, so the pauses alone do not bound the wait.
        if (paused >= kStoringLimit || std::chrono::steady_clock::now() >= deadline) {
            return Ret(Ret::kTimedOut);
        }
        MilliSleep(kPollPause.count());
    }
    if (!status_.isIdle() && !status_.isComplete()) return refusal();

    enclosure_.quiesceForDownload(false);
    return Ret();
}

Ret MicrocodeDownload::refusal() const {
    Ret ret(Ret::kMoreInfo);
    ret.setUnsignedReturn(status_.code);
    return ret;
}
