#include <algorithm>
#include <cstdint>

#include "foundation/image/ImageFile.h"
#include "foundation/image/UfiReader.h"
#include "transport/csmi/CSMIGetQrvxControllerConfig.h"
#include "transport/csmi/CSMIReadNVSegment.h"
#include "velk/changes/Refusal.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/flash/Compatibility.h"
#include "velk/flash/FirmwareSegment.h"
#include "velk/flash/FlashLog.h"

// clang-format off
const FlashPart VelkAdapter::FlashPartsTable[] = {
    {"Am29LV008BT",     0x01, 0x3E},
    {"Am29LV008DT",     0x01, 0xDA},
    {"I28F008B3-T",     0x89, 0xD2},
    {"M29W800DT",       0x20, 0xD7},
    {"M29W800DT",       0x20, 0x22D7},
    {"MBM29LV800TE",    0x04, 0xDA},
    {"MBM29DL800TA",    0x04, 0x4A},
    {"MBM29LV008TA",    0x04, 0x3E},
    {"MX29LV320ABTC",   0xC2, 0xE3},
    {"MX29LV320ABTC",   0xC2, 0xA8},
    {"LH28F320BJE",     0xB0, 0xE3},
    {"AM29LV320DB90ED", 0x01, 0xF9},
    {"M29W320DB90N6E",  0x20, 0xCB},
    {"M29W320DB70N6E",  0x20, 0xCB},
    {"AMD29LV640MTB",   0x01, 0x7E},
    {"STM29W640D",      0x20, 0xDE},
    {},
};
// clang-format on

namespace {

/// Of uControllerFlags. Either bit forbids an upgrade.
constexpr std::uint32_t kNotFlashableFlags = 0x3;

constexpr std::uint32_t kLateStartOffset = 0x10000;

void logReply(ByteView reply, const FlashLog& log) {
    log.line("sizeof(CONFIG_BUFFER) = %zu", reply.size());
    log.line("sizeof(IOCTL_HEADER)  = %zu", LinuxCSMICommand::kHeaderSize);
    log.line("sizeof(CONFIG_DATA)   = %zu", sizeof(CONFIG_DATA));
    log.line("Output buffer (UpdateControllerFirmware:configBuffer)");
    log.dump(reply);
}

bool hasKnownFlashPart(const CONFIG_DATA& config) {
    for (const FlashPart* part = VelkAdapter::FlashPartsTable; part->manufacturerID != 0; ++part) {
        if (part->manufacturerID == config.usFlashManufacturerID &&
            part->deviceID == config.usFlashDeviceID) {
            return true;
        }
    }
    return false;
}

Ret notFlashable(Refusal reason) {
    Ret ret = notSupported();
    ret.setAPIReturn(codeOf(reason));
    return ret;
}

Ret checkController(const CONFIG_DATA& config, const FlashLog& log) {
    if (config.uControllerFlags & kNotFlashableFlags) {
        log.step("failure 20");
        return notFlashable(Refusal::NotFlashable);
    }
    if (!hasKnownFlashPart(config)) {
        log.step("UFI ID's and tableID does not match");
        return notFlashable(Refusal::WrongHardware);
    }
    return Ret();
}

std::uint32_t startOffsetOf(const CONFIG_DATA& config) {
    const bool startsLate = config.usPCIVendorID == kFamilyVendorID &&
                            std::ranges::count(kStartOffsetDeviceIDs, config.usPCIDeviceID) > 0;
    return startsLate ? kLateStartOffset : 0;
}

Ret refuseDamagedImage(const FlashLog& log) {
    log.step("failure 1");
    return badParameter(Refusal::ImageDamaged);
}

}  // namespace

Ret VelkAdapter::upgradeControllerFirmware(const char* pBaseFilename,
                                           bool skipCompatibilityChecks) {
    const FlashLog log;
    log.line("VelkAdapter::upgradeControllerFirmware, pBaseFilename = \"%s\"",
             pBaseFilename ? pBaseFilename : "");

    if (!ImageFile(pBaseFilename).isOpen()) return badParameter(Refusal::ImageInaccessible);
    const UfiReader image(pBaseFilename);
    if (!image.isChecksumValid()) return refuseDamagedImage(log);

    const int adapterID = static_cast<int>(getAdapterID());
    const CSMIGetQrvxControllerConfig request(adapterID);
    if (!request.isCommandOK()) {
        log.step("failure 10");
        return request.getRet();
    }
    const CONFIG_DATA config = request.getConfigData();
    logReply(request.getBuffer(), log);
    logIdentities(config, image, log);
    if (Ret refusal = checkController(config, log); failed(refusal)) return refusal;

    CSMIReadNVSegment read(adapterID, kFlashPieceSize);
    if (!skipCompatibilityChecks) {
        if (Ret ret = checkCompatibility(read, config, image, log); failed(ret)) return ret;
    }

    // With nothing to write and nothing to compare, the upgrade would pass for a success.
    const ByteView firmware = image.imageBytes();
    const std::uint32_t start = startOffsetOf(config);
    if (firmware.size() <= start) return refuseDamagedImage(log);

    if (Ret ret = writeFirmware(adapterID, firmware, start, log); failed(ret)) return ret;
    if (Ret ret = verifyFirmware(read, firmware, start, log); failed(ret)) return ret;
    log.step("success");
    return Ret();
}
