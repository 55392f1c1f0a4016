// An enclosure's firmware file, whole or in parts, through the whole download. An input is the file
// and a last byte that says how it is stored.

#include "RaidModel/Interface/enclosure/ses/SES2EnclosureDevice.h"
#include "tests/fuzz/Rig.h"
#include "tests/fuzz/Target.h"
#include "tests/support/FlashImages.h"

using namespace sim;

namespace {

// The last byte
constexpr std::uint8_t kFirstShare = 0x7F, kUnsealed = 0x80;

constexpr std::size_t kHeaderSize = TargetFlashImage::kHeaderSize;
constexpr Field kPartCount = le32(92);

/// Stores the file whole, and as two parts that each begin with its header. Returns the name to
/// open; the header decides whether the parts are read.
std::string store(const Bytes& file, std::size_t firstShare) {
    const std::size_t cut = std::min(kHeaderSize + firstShare, file.size());
    Bytes second = slice(file, 0, kHeaderSize);
    append(second, slice(file, cut, file.size() - cut));
    scratchFile("image1.tfi", slice(file, 0, cut));
    scratchFile("image2.tfi", second);
    return scratchFile("image0.tfi", file);
}

}  // namespace

std::vector<Bytes> seeds() {
    const TargetFlashImage image{
        "NORV",
        "Kolb",
        "0200",
        "0100",
        {{0x1010, patternBytes(300)}, {0x1011, patternBytes(20), 1}, {0x1012, patternBytes(4)}}};

    std::vector<Bytes> inputs;
    for (const unsigned parts : {1, 2}) {
        Bytes& input = inputs.emplace_back(image.bytes());
        put(input, kPartCount, parts);
        input.push_back(100);
    }
    return inputs;
}

void consume(Bytes file) {
    if (file.empty()) return;
    const std::uint8_t options = file.back();
    file.pop_back();
    if (!(options & kUnsealed)) TargetFlashImage::seal(file);

    Rig rig;
    const SesEnclosure& shelf = rig.controller.addSes({}, {.product = "Kolbrix K70"});
    rig.lib.getSystemConfig();
    rig.lib.upgradeControllerFirmware(rig.all<SES2EnclosureDevice>().at(0),
                                      store(file, options & kFirstShare).c_str(), false);

    for (const auto& [buffer, image] : shelf.download.images) {
        require(std::search(file.begin(), file.end(), image.begin(), image.end()) != file.end(),
                "an enclosure is sent nothing but bytes of the file");
    }
}

// Nine tenths of the header are unused directory entries, so mostly change what comes before them.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t room, unsigned seed) {
    constexpr std::size_t kUsedWords = 240, kWord = 4;
    if (size < kHeaderSize || seed % 4 == 0) return LLVMFuzzerMutate(data, size, room);
    LLVMFuzzerMutate(data + seed / 4 % kUsedWords * kWord, kWord, kWord);
    return size;
}
