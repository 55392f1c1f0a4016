#include "RaidModel/Interface/controller/AdapterFeatures.h"

#include <utility>

#include "RaidModel/Interface/xml/Writer.h"

namespace {

using enum FeatureEnum;

// The flags that a rebuild does not read, as inclusive ranges.
constexpr std::pair<FeatureEnum, FeatureEnum> kUnreadFlags[] = {
    {featRaid4, featRaid4},
    {featUltra160Scsi, featUltra320Scsi},
    {featSATA150, featDownDrive},
    {featMigrate, featMigrate},
    {featExpand, featExpand},
    {featMorphRaid5ToRaid5EE, featMorphRaid5ToRaid5EE},
    {featMorphRaid5EEToRaid5EE, featMorphRaid5EEToRaid5EE},
    {featMorphRaid6ToRaid5EE, featMorphRaid6ToRaid5EE},
    {featMarkArrayBootable, featPersistentEventLog},
    {featMonitorArchive, featMorphRaid60RSToSimpleVolume},
    {featFWRawBlink, featFWRawBlink},
};

std::size_t indexOf(FeatureEnum flag) { return static_cast<std::size_t>(flag); }

// The attribute that a flag is read from, or null.
const char* readingName(FeatureEnum flag) {
    if (flag == featQuickInit) return "featBuildQuick";
    if (flag == featCopyBack) return "featCopyback";
    for (const auto& [first, last] : kUnreadFlags) {
        if (flag >= first && flag <= last) return nullptr;
    }
    return FeatureStrings[indexOf(flag)];
}

}  // namespace

AdapterFeatures::AdapterFeatures() {
    const auto scope = traceScope("AdapterFeatures::AdapterFeatures()");
}

AdapterFeatures::AdapterFeatures(const AdapterFeatures& other)
    : RaidObject(other), flags_(other.flags_) {
    const auto scope = traceScope("AdapterFeatures::AdapterFeatures(const AdapterFeatures &)");
}

AdapterFeatures::~AdapterFeatures() {
    const auto scope = traceScope("AdapterFeatures::~AdapterFeatures()");
}

std::int32_t AdapterFeatures::getFeature(FeatureEnum flag) const {
    return indexOf(flag) < kFeatureCount ? flags_[indexOf(flag)] : 0;
}

void AdapterFeatures::setFeature(FeatureEnum flag, std::int32_t value) {
    if (indexOf(flag) < kFeatureCount) flags_[indexOf(flag)] = value;
}

void AdapterFeatures::setAll(std::int32_t value) {
    for (std::size_t index = 0; index < kFeatureCount; ++index) {
        setFeature(static_cast<FeatureEnum>(index), value);
    }
}

void AdapterFeatures::writeTo(Writer* writer) const {
    for (std::size_t index = 0; index < kFeatureCount; ++index) {
        if (flags_[index] != 0) writer->writeInt(FeatureStrings[index], flags_[index]);
    }
}

void AdapterFeatures::initFromXML(const XmlAttributeList_C& list) {
    for (std::size_t index = 0; index < kFeatureCount; ++index) {
        const auto flag = static_cast<FeatureEnum>(index);
        const char* name = readingName(flag);
        if (name && list.Exists(name)) setFeature(flag, list.GetLong(name));
    }
}
