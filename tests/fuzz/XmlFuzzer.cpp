// A configuration document: the tree is rebuilt from it, searched, and written again.

#include <random>

#include "foundation/xml/SimpleXmlException.h"
#include "tests/RaidModel/Rebuilt.h"
#include "tests/fuzz/Rig.h"
#include "tests/fuzz/Target.h"

using namespace sim;

namespace {

void search(RaidObject& root) {
    for (RaidObject* node : FilterCollection(&root)) {
        root.getObject(node->getAddr());
        node->sortChildren();
    }
    allOf<PhysicalDevice>(&root, /*sorted=*/true);
    allOf<LogicalDrive>(&root, /*sorted=*/true);
}

/// A tag with its attributes, from near a random place.
std::string anyTag(const std::string& document, std::minstd_rand& random) {
    const std::size_t start = document.find('<', random() % document.size());
    if (start == std::string::npos) return {};
    return document.substr(start, document.find('<', start + 1) - start);
}

}  // namespace

std::vector<Bytes> seeds() {
    std::vector<Bytes> documents;
    for (const Interface interface : kInterfaces) {
        Rig rig(interface);
        const std::vector<Disk*> disks = rig.controller.addDisks(2);
        rig.controller.addArray(Level::Raid1, disks);
        switch (interface) {
            case Interface::Sas: rig.controller.addSes(disks); break;
            case Interface::Scsi: rig.controller.addSafte(disks); break;
            case Interface::Sata: rig.addHealthyStorage(); break;
            case Interface::SataOnSas: rig.addAilingStorage(); break;
        }
        const std::string document = rig.build();
        documents.emplace_back(document.begin(), document.end());
    }
    return documents;
}

// The text is parsed where it lies, without a terminator, so that a step beyond it shows.
void consume(Bytes input) {
    PlainSystem root;
    SimpleXmlParser parser(reinterpret_cast<char*>(input.data()), input.size());
    try {
        root.buildChildren(parser);
    } catch (const SimpleXmlException&) {
        // The controllers that were complete stay, and must be as usable as any.
    }
    search(root);
    documentOf(root);
}

// Blind changes mostly end in a syntax error, so most of these keep to the syntax: they change one
// value, or drop a tag, or repeat one in another place.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t room, unsigned seed) {
    constexpr const char* kExtremes[] = {
        "", "0", "-1", "true", "2147483647", "-2147483648", "0xFFFFFFFF", "18446744073709551615"};
    constexpr std::size_t kLongestValue = 80;

    std::minstd_rand random(seed);
    if (size == 0 || random() % 4 == 0) return LLVMFuzzerMutate(data, size, room);

    std::string document(data, data + size);
    const std::size_t place = random() % size;
    if (random() % 3 == 0) {
        const std::string tag = anyTag(document, random);
        if (random() % 3 == 0) {
            document.erase(document.find(tag), tag.size());
        } else {
            document.insert(std::min(document.find('<', place), size), tag);
        }
    } else if (const std::size_t equals = document.find("=\"", place); equals != document.npos) {
        const std::size_t start = equals + 2, length = document.find('"', start) - start;
        std::string value = document.substr(start, std::min(length, kLongestValue));
        const std::size_t used = value.size();
        value.resize(kLongestValue);
        value.resize(
            LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(value.data()), used, kLongestValue));
        if (random() % 2) value = kExtremes[random() % std::size(kExtremes)];
        document.replace(start, length, value);
    }
    return document.copy(reinterpret_cast<char*>(data), room);
}
