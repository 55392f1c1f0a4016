#include <cctype>
#include <cstring>
#include <string>

#include "RaidModel/Interface/device/HardDrive.h"
#include "RaidModel/Interface/logical/Chunk.h"
#include "RaidModel/Interface/logical/LogicalDrive.h"
#include "RaidModel/Interface/xml/XmlFields.h"
#include "foundation/NumberText.h"
#include "foundation/xml/SimpleXmlParser.h"

namespace {

constexpr std::uint32_t kExpectedAttributes = 44;

bool startsWithNumber(const char* text) {
    text += std::strspn(text, " \t\n\v\f\r");
    if (*text == '+' || *text == '-') ++text;
    return std::isdigit(static_cast<unsigned char>(*text));
}

}  // namespace

HardDrive::HardDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser)
    : PhysicalDevice(nullptr, nullptr, 0, EnumPhysicalDeviceType::Disk, "", "", "", "",
                     EnumPhysicalDeviceState::Ready, "") {
    const auto scope = traceScope("HardDrive::HardDrive(Adapter *, Channel *, SimpleXmlParser &)");
    prepareRebuild(adapter, channel, kExpectedAttributes);
    build(parser);
}

void HardDrive::writeTo(Writer* writer) const {
    PhysicalDevice::writeTo(writer);
    forEachField(*this, FieldWriter(writer));
    writer->writeBool("jbod", jbod);
    writeSpareIDs(writer);
    writer->writeInt("enclosureID", enclosureID);
    writer->writeInt("slotID", slotID);
}

void HardDrive::writeSpareIDs(Writer* writer) const {
    if (spareIDs().empty()) return;

    const char* lead = " assignedTo=\"";
    for (const std::int32_t id : spareIDs()) {
        writer->writeRawString(lead);
        writer->writeRawString(std::to_string(id).c_str());
        lead = ",";
    }
    writer->writeRawString("\"");
}

void HardDrive::build(SimpleXmlParser& parser) {
    readDevice(parser, [&] {
        if (parser.foundStartTag() && parser.tagIs(Chunk::kTypeName)) {
            addChild(makeRebuilt<Chunk>(this, nullptr, parser).release());
        }
    });
    forEachField(*this, FieldReader(attributes));
    makePlaceholders(attributes.GetValue("assignedTo"));
    if (sameName(attributes.GetValue("isCandidateSpare"), "true")) isCandidateSpare = true;
    if (sameName(attributes.GetValue("taskInProgress"), "true")) taskInProgress = true;
}

void HardDrive::makePlaceholders(const char* idList) {
    try {
        while (startsWithNumber(idList)) {
            auto placeholder =
                makeOwned<LogicalDrive>(nullptr, nullptr, parseInt32(idList),
                                        EnumLogicalDeviceState::Unknown, EnumRaidLevel::Unset, 0, 0,
                                        false, EnumLogicalDriveCacheMode::Unknown, false, false);
            assignedLogicalDrives.push_back(placeholder.get());
            placeholders_.push_back(std::move(placeholder));

            const char* comma = std::strchr(idList, ',');
            idList = comma ? comma + 1 : "";
        }
    } catch (...) {
        deleteAllChildren();  // as readElement() does: nobody will ever hold this drive
        throw;
    }
}
