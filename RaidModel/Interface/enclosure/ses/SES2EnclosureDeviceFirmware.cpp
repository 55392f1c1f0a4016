// The two firmware download routines. Their messages go to standard error whatever
// universalDebugFlag holds.

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "RaidModel/Interface/enclosure/ses/MicrocodeDownload.h"
#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "foundation/image/TfiReader.h"

namespace {

// Raw images

constexpr std::string_view kTovanelModel = "618KQT";
constexpr std::uint32_t kRawSizeLimit = 1024 * 1024, kRawPieceSize = 512;
constexpr std::uint8_t kRawBufferID = 2;

/// The file's bytes, in `room`. Empty if it is unreadable or fills all the room.
ByteView readRawImage(const char* path, Buffer& room) {
    FILE* file = std::fopen(path, "rbe");
    if (!file) return {};
    const std::size_t size = std::fread(room.Ptr(), 1, room.Size(), file);
    const bool isWhole = std::feof(file) && !std::ferror(file);
    std::fclose(file);
    return isWhole ? room.view().sub(0, size) : ByteView();
}

void dump(ByteView piece) {
    std::fwrite(piece.data(), 1, piece.size(), stderr);
    std::fputs("\n\n", stderr);
}

void announceRawPiece(ByteView piece, std::uint32_t offset) {
    const int size = piece.size();
    if (size == kRawPieceSize) {
        std::fprintf(stderr, "Packet %d data (%d bytes):\n", offset / kRawPieceSize, size);
        dump(piece);
        std::fputs("Sending download microcode control page\n", stderr);
    } else {
        std::fprintf(stderr, "Runt packet data (%d bytes):\n", size);
        dump(piece);
        std::fprintf(stderr, "Sending download microcode control page, runt size = %d\n", size);
    }
}

// Target flash images

constexpr std::string_view kRavoModel = "Kolbrix K70", kRavoModelInCapitals = "KOLBRIX K70";
constexpr std::string_view kSignature = "Quorvex Target Flash Image";
constexpr std::int32_t kWrongSignature = 21, kNoImage = 28;  // API return codes
constexpr std::uint32_t kRavoPieceSize = 256;
constexpr std::uint32_t kRuleNoDowngrade = 0x1;

// How many characters count in a comparison
constexpr std::size_t kIDWidth = 4, kVersionWidth = 4, kMinimumVersionWidth = 8;

struct ImageKind {
    std::uint32_t type;
    std::uint8_t bufferID;
};
constexpr ImageKind kRavoImages[] = {{0x1012, 3}, {0x1011, 2}, {0x1010, 1}};

std::span<const ImageKind> imagesFor(std::string_view model) {
    if (model.starts_with(kRavoModel) || model.starts_with(kRavoModelInCapitals)) {
        return kRavoImages;
    }
    return {};
}

int compare(std::string_view left, std::string_view right, std::size_t width) {
    return left.substr(0, width).compare(right.substr(0, width));
}

Ret asRefusal(Ret ret, std::int32_t apiCode) {
    ret.setReturn(Ret::kBadParameter);
    ret.setAPIReturn(apiCode);
    return ret;
}

bool fits(const TfiReader& file, const PhysicalDevice& enclosure) {
    return compare(enclosure.getFirmwareLevel(), file.getMinDeviceVersionToUpgradeFrom(),
                   kMinimumVersionWidth) >= 0 &&
           compare(enclosure.getVendor(), file.getVendorID(), kIDWidth) == 0 &&
           compare(enclosure.getModel(), file.getDeviceID(), kIDWidth) == 0;
}

bool holdsAll(const TfiReader& file, std::span<const ImageKind> kinds) {
    return std::ranges::all_of(kinds,
                               [&](auto& kind) { return isSet(file.getImageIndex(kind.type)); });
}

Ret sendRavoImage(MicrocodeDownload& download, std::uint8_t bufferID, ByteView image) {
    if (Ret ret = download.readStatus(); failed(ret)) {
        std::fprintf(stderr, "Bad status command return: %d\n", ret.getReturn());
        return ret;
    }
    if (Ret ret = download.begin(); failed(ret)) return ret;

    const auto announce = [size = static_cast<int>(image.size())](ByteView piece, int offset) {
        if (piece.size() != kRavoPieceSize) return;
        const std::uint32_t address = reinterpret_cast<std::uintptr_t>(piece.data());
        std::fprintf(
            stderr,
            "Sending packet %d[of %d] data, dataPtr %x  (%d bytes) offset %d, imageSize %d \n",
            offset / kRavoPieceSize, size / kRavoPieceSize, address, kRavoPieceSize, offset, size);
    };
    if (Ret ret = download.send(bufferID, image, kRavoPieceSize, announce); failed(ret)) return ret;

    const Ret ret = download.finish();
    if (ret.getReturn() == Ret::kMoreInfo) {
        std::fprintf(stderr, "Download failed: status = %d\n", download.status().code);
    }
    return ret;
}

Ret concludeRavoDownload(unsigned listed, unsigned skipped) {
    if (skipped == 0) {
        std::fputs("Download of all images successful\n", stderr);
    } else if (skipped < listed) {
        std::fprintf(stderr, "Downloaded %u of %u images\n", listed - skipped, listed);
    } else {
        std::fputs(
            "Image rules and device versions not compatiable with current Firmware level, "
            "Aborting \n",
            stderr);
        return badParameter();
    }
    return Ret();
}

}  // namespace

Ret SES2EnclosureDevice::upgradeFirmware(const char* path, bool flag) {
    if (model.view().starts_with(kTovanelModel)) return flashTovanel(path, flag);
    if (model.view().starts_with(kRavoModel)) return flashRavoJBOD(path, flag);
    std::fprintf(stderr, "SES2EnclosureDevice::upgradeFirmware, not supported '%s'\n", getModel());
    return notSupported();
}

Ret SES2EnclosureDevice::getDownloadMicrocodeStatus(std::int32_t subenclosure, std::uint8_t& status,
                                                    std::uint8_t& additionalStatus) {
    status = additionalStatus = SESMicrocodeStatus::kNotRead;

    Buffer buffer;
    if (Ret ret = getDownloadMicrocodeStatusPage(buffer); failed(ret)) return ret;
    const SESMicrocodeStatusPage page(buffer.view());
    const auto found = page.statusOf(subenclosure);
    if (!page.is(EnumSESPageCodes::DownloadMicrocode) || !found) return badParameter();

    status = found->code;
    additionalStatus = found->additional;
    std::fprintf(stderr, "Download microcode status %02x, additional status %02x\n", status,
                 additionalStatus);
    return Ret();
}

Ret SES2EnclosureDevice::flashTovanel(const char* path, bool) {
    if (!path) return badParameter();
    std::fprintf(stderr, "SES2EnclosureDevice::flashTovanel, %s\n", path);

    // An enclosure reports the outcome of an earlier download once, and is idle after that.
    MicrocodeDownload download(*this);
    download.readStatus();

    Buffer room(kRawSizeLimit);
    if (room.empty()) return Ret(Ret::kResourceFailure);
    const ByteView image = readRawImage(path, room);
    if (image.empty()) return badParameter();
    std::fprintf(stderr, "Bytes read from file = %zu\n", image.size());

    if (Ret ret = download.readStatus(); failed(ret)) return ret;
    if (Ret ret = download.begin(); failed(ret)) return ret;
    if (Ret ret = download.send(kRawBufferID, image, kRawPieceSize, announceRawPiece);
        failed(ret)) {
        return ret;
    }
    std::fputs("Download finished\n", stderr);
    return download.finish();
}

Ret SES2EnclosureDevice::flashRavoJBOD(const char* path, bool) {
    if (!path) return badParameter();
    std::fprintf(stderr, "SES2EnclosureDevice::flashRavoJBOD, %s\n", path);

    MicrocodeDownload download(*this);
    const Ret firstRead = download.readStatus();

    const TfiReader file(path);
    if (!file.getImage()) return asRefusal(firstRead, kNoImage);
    if (file.getHeaderSignature() != kSignature) return asRefusal(firstRead, kWrongSignature);
    if (!file.isChecksumValid() || !fits(file, *this)) return badParameter();

    // Found out halfway, a missing image would leave the enclosure with a mixed set.
    const std::span<const ImageKind> kinds = imagesFor(getModel());
    if (!holdsAll(file, kinds)) return Ret(Ret::kMoreInfo);

    const bool isOlder = compare(file.getDeviceVersion(), getFirmwareLevel(), kVersionWidth) < 0;
    unsigned skipped = 0;
    for (unsigned i = 0; i < kinds.size(); ++i) {
        const std::uint32_t index = file.getImageIndex(kinds[i].type);
        const std::uint32_t rule = file.getImageRule(index);
        if (!isSet(rule)) continue;
        if ((rule & kRuleNoDowngrade) && isOlder) {
            std::fprintf(stderr,
                         "Image rules and device versions for image %d is not compatiable with "
                         "current Firmware level \n",
                         i);
            ++skipped;
            continue;
        }
        const Ret ret = sendRavoImage(download, kinds[i].bufferID, file.imageBytes(index));
        if (failed(ret)) return ret;
    }
    return concludeRavoDownload(kinds.size(), skipped);
}
