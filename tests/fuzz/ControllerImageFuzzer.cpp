// A controller's firmware file, through the whole upgrade. An input is the file and a last byte
// that says what the controller asks of it.

#include "tests/fuzz/Rig.h"
#include "tests/fuzz/Target.h"
#include "tests/support/FlashImages.h"

using namespace sim;

namespace {

// The last byte. Its other bits are the controller's compatibility flags.
constexpr std::uint8_t kNoFlags = 0x10, kForce = 0x20, kUnsealed = 0x40;

constexpr std::size_t kHeaderSize = 96;
constexpr Field kFileLength = le32(56);

}  // namespace

std::vector<Bytes> seeds() {
    const Pci pci;
    UserFlashImage image{pci.vendorId, pci.deviceId, pci.subVendorId, pci.subDeviceId,
                         patternBytes(200)};
    image.compatibilityID = 1;

    std::vector<Bytes> inputs;
    for (const std::uint8_t options : Bytes{0x0F, 0x80, kNoFlags}) {
        inputs.emplace_back(image.bytes()).push_back(options);
    }
    return inputs;
}

void consume(Bytes file) {
    if (file.empty()) return;
    const std::uint8_t options = file.back();
    file.pop_back();
    if (!(options & kUnsealed)) UserFlashImage::seal(file);

    Rig rig;
    rig.controller.flash.compatibilityFlags = options & kNoFlags ? -1 : options;
    rig.lib.getSystemConfig();
    const Ret ret = rig.lib.upgradeControllerFirmware(
        rig.controllerAddr, scratchFile("image.ufi", file).c_str(), options & kForce);

    if (succeeded(ret)) {
        const Bytes image = slice(file, kHeaderSize, get(file, kFileLength) - kHeaderSize);
        require(slice(rig.controller.flash.firmware, 0, image.size()) == image,
                "after an upgrade the flash holds the image");
    } else if (ret.getReturn() == Ret::kBadParameter) {
        require(rig.controller.writes().empty(), "nothing of a refused image is written");
    }
}
