/*
 * Turns the feature attributes of a controller into one record for each RAID level it offers. A
 * fixed table gives each level's name in the attributes, its member limits and its traits, and
 * readRaidSupport() walks it from top to bottom. For each level offered, readMigrationLevels()
 * then probes one attribute for expansion and one for each possible target.
 */
#include "RaidModel/Interface/controller/RaidSupportInfo.h"

#include <algorithm>
#include <string>

#include "foundation/xml/XmlAttributeList_C.h"

namespace {

using enum EnumRaidLevel;

// Bits that a table row combines. They decide which fields of a record are filled in and whether
// the feature attribute is consulted at all.
enum Trait : std::uint8_t { kPlain = 0, kStriped = 1, kSpared = 2, kAlwaysOffered = 4 };

struct Level {
    EnumRaidLevel level;
    const char* token;  // The level's share of the names of its feature attributes.
    std::int32_t minMembers;
    const char* maxMembers;  // Null for a level whose number of members is fixed.
    std::uint8_t traits;
};

// The order of the rows is the order of the records. Related levels share one attribute for their
// maximum, as Raid5 and Raid5EE do.
constexpr Level kLevels[] = {
    {Raid0, "Raid0", 2, "maxRaid0Members", kStriped},
    {Raid1, "Raid1", 2, nullptr, kSpared},
    {Raid5, "Raid5", 3, "maxRaid5Members", kStriped | kSpared},
    {Raid10, "Raid10", 4, "maxRaid10Members", kStriped | kSpared},
    {Raid50, "Raid50", 6, "maxRaid50Members", kStriped | kSpared},
    {SimpleVolume, "SimpleVolume", 1, nullptr, kAlwaysOffered},
    {SpannedVolume, "SpannedVolume", 2, "maxSpannedVolumeMembers", kPlain},
    {RaidVolume, "RaidVolume", 2, "maxRaidVolumeMembers", kSpared},
    {Raid5EE, "Raid5EE", 3, "maxRaid5Members", kStriped | kSpared},
    {Raid6, "Raid6", 4, "maxRaid6Members", kStriped | kSpared},
    {Raid6RS, "Raid6RS", 4, "maxRaid6Members", kStriped | kSpared},
    {Raid60, "Raid60", 8, "maxRaid60Members", kStriped | kSpared},
    {Raid60RS, "Raid60RS", 8, "maxRaid60Members", kStriped | kSpared},
    {Raid1E, "Raid1E", 3, "maxRaid1EMembers", kStriped | kSpared},
};

// The level must have a row in the table, because the result of the search is used unchecked. All
// targets of targetsOf() have one.
const char* tokenOf(EnumRaidLevel level) {
    return std::ranges::find(kLevels, level, &Level::level)->token;
}

// The levels that `source` might migrate to, in the order in which they are reported.
std::vector<EnumRaidLevel> targetsOf(EnumRaidLevel source) {
    std::vector targets{Raid0,  Raid1,  Raid1E, Raid5,    Raid5EE,      Raid6,         Raid6RS,
                        Raid10, Raid50, Raid60, Raid60RS, SimpleVolume, SpannedVolume, RaidVolume};
    // For this source alone, Raid5EE is reported ahead of Raid5.
    if (source == Raid0) {
        std::iter_swap(std::ranges::find(targets, Raid5), std::ranges::find(targets, Raid5EE));
    }
    if (source == Raid6 || source == Raid6RS) std::erase(targets, Raid5EE);
    return targets;
}

// The names are put together from tokens: "featRaid5" offers a level, "featExpandRaid5" its
// expansion and "featMorphRaid0ToRaid5" a migration.
bool offers(const XmlAttributeList_C& attributes, const std::string& feature) {
    return attributes.GetLong(("feat" + feature).c_str()) != 0;
}

std::vector<EnumRaidLevel> readMigrationLevels(const XmlAttributeList_C& attributes,
                                               const Level& source) {
    const std::string token = source.token;
    std::vector<EnumRaidLevel> levels;
    // Expansion is reported as a move to the level itself, ahead of the migrations.
    if (offers(attributes, "Expand" + token)) levels.push_back(source.level);
    for (const EnumRaidLevel target : targetsOf(source.level)) {
        if (offers(attributes, "Morph" + token + "To" + tokenOf(target))) levels.push_back(target);
    }
    return levels;
}

}  // namespace

std::vector<RaidSupportInfo> readRaidSupport(const XmlAttributeList_C& attributes,
                                             std::int32_t minStripeSize,
                                             std::int32_t maxStripeSize) {
    const auto spares =
        static_cast<std::int32_t>(attributes.GetULong("maxDedicatedSparesPerLogicalDrive"));

    std::vector<RaidSupportInfo> records;
    for (const Level& level : kLevels) {
        if (!(level.traits & kAlwaysOffered) && !offers(attributes, level.token)) continue;

        RaidSupportInfo& record = records.emplace_back();
        record.raidLevel = level.level;
        // Levels without stripes keep the record's default sizes of 1.
        if (level.traits & kStriped) {
            record.minStripeSize = minStripeSize;
            record.maxStripeSize = maxStripeSize;
        }
        record.minMembers = level.minMembers;
        // A fixed level has equal limits: Raid1 gets 2 and 2, SimpleVolume 1 and 1.
        record.maxMembers =
            level.maxMembers ? attributes.GetLong(level.maxMembers) : level.minMembers;
        if (level.traits & kSpared) record.maxDedicatedSpares = spares;
        record.migrationLevels = readMigrationLevels(attributes, level);
    }
    return records;
}
