/*
 * Writes a controller's attributes to the document and reads them back into the same fields.
 * Attributes that go both ways are listed once, in the two forEach functions, which writeTo() runs
 * with a writer and readProperties() with a reader. The rest is one-sided: policies are only
 * written, and the values and flags of a controller family are only read. Expander addresses have
 * a text form of their own, with a matching pair of functions. A new attribute belongs in a shared
 * list only if both directions treat it alike.
 */
#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "RaidModel/Interface/controller/Adapter.h"
#include "RaidModel/Interface/xml/XmlFields.h"
#include "foundation/NumberText.h"

namespace {

using Expanders = AdapterProperties::Expanders;

// The document spells an expander's address byte by byte, the least significant one first.
constexpr std::size_t kAddressDigits = 16;
constexpr char kSeparator = ',';

// Each address is followed by a separator or the NUL.
constexpr std::size_t kExpandersTextSize = std::tuple_size_v<Expanders> * (kAddressDigits + 1);

// Swapping the bytes before printing puts the least significant one first: 0x0123456789ABCDEF
// becomes "efcdab8967452301". Without an address there is no attribute at all.
void writeExpanders(const Expanders& expanders, FieldWriter write) {
    // Two addresses fill the buffer exactly: 16 digits, a separator, 16 digits and the NUL make 34
    // characters.
    char text[kExpandersTextSize];
    std::size_t length = 0;
    for (const std::uint64_t address : expanders) {
        // Empty slots leave no gap in the text, so a lone second address is written first and is
        // read back into the first slot.
        if (address == 0) continue;
        if (length != 0) text[length++] = kSeparator;
        // The NUL written here is overwritten by the separator if another address follows.
        std::snprintf(text + length, kAddressDigits + 1, "%016" PRIx64, __builtin_bswap64(address));
        length += kAddressDigits;
    }
    if (length != 0) write("onBoardExpanders", text);
}

// An address that lacks some of its digits stays 0, and addresses beyond the last are dropped.
Expanders parseExpanders(std::string_view text) {
    Expanders expanders{};
    for (std::uint64_t& address : expanders) {
        // An empty text gives no digits, which leaves the address 0.
        const std::string_view digits = text.substr(0, kAddressDigits);
        std::uint64_t reversed = 0;
        const char* end =
            std::from_chars(digits.begin(), digits.end(), reversed, kHexadecimalBase).ptr;
        // The parser stops at the first character that is no hexadecimal digit, so only 16 good
        // digits bring it this far. "0123" stops after 4 and is ignored.
        if (end - digits.begin() == kAddressDigits) address = __builtin_bswap64(reversed);

        // The search starts at the entry's beginning, so a short or overlong entry is still
        // skipped as a whole and the next one is read from its first digit.
        const std::size_t separator = text.find(kSeparator);
        if (separator == text.npos) break;
        text.remove_prefix(separator + 1);
    }
    return expanders;
}

// The attributes that open the element and are read back as they are written.
template <typename Properties, typename Text, typename Limits, typename Visitor>
void forEachLeadingField(Properties& properties, Text& bootVersion, Limits& limits, Visitor visit) {
    // Properties and limits are const when writing and mutable when reading. The template
    // parameters take either, so names and order cannot drift apart between the two directions.
    visit("controllerType", properties.adapterType);
    visit("controllerStatus", properties.adapterStatus);
    visit("biosVersion", properties.biosVersion);
    visit("firmwareVersion", properties.firmwareVersion);
    visit("driverVersion", properties.driverVersion);
    visit("firmwareBootVersion", bootVersion);
    visit("physicalSlot", properties.physicalSlot);
    visit("unattended", properties.unattended);
    visit("maxLogicalDrives", limits.maxLogicalDrives);
    visit("maxArrays", limits.maxArrays);
    visit("maxSpannedArrays", limits.maxSpannedArrays);
    visit("maxChannels", limits.maxChannels);
    visit("maxID", limits.maxID);
    visit("maxDevicesPerArray", limits.maxDevicesPerArray);
    visit("maxControllers", limits.maxControllers);
}

// Kept apart from the leading fields because "maxJBODs" and "buildNum" are written between the two
// groups and are not read back in the same way.
template <typename Properties, typename Visitor>
void forEachTrailingField(Properties& properties, Visitor visit) {
    visit("firmwareBuildNum", properties.firmwareBuildNum);
    visit("biosBuildNum", properties.biosBuildNum);
    visit("driverBuildNum", properties.driverBuildNum);
    visit("alarmState", properties.alarmState);
}

// Written, and never read back.
void writePolicies(const AdapterPolicies& policies, FieldWriter write) {
    write("sasHDCacheMode", policies.sasHDCacheMode);
    write("sataHDCacheMode", policies.sataHDCacheMode);
    write("defaultLDTaskPriority", policies.defaultLDTaskPriority);
    write("performanceMode", policies.performanceMode);
    write("supportedPerformanceModes", policies.supportedPerformanceModes);
    write("pmStayAwakeStart", policies.pmStayAwakeStart);
    write("pmStayAwakeStop", policies.pmStayAwakeStop);
    write("pmSpinupLimitInternal", policies.pmSpinupLimitInternal);
    write("pmSpinupLimitExternal", policies.pmSpinupLimitExternal);
    write("pmUTCtoLocalTimeDiff", policies.pmUTCtoLocalTimeDiff);
}

// Attributes that only a controller family writes.
void readFamilyValues(AdapterProperties& properties, FieldReader read) {
    read("maxTopLevelLogicalDrives", properties.maxTopLevelLogicalDrives);
    read("reservedInBeginning", properties.reservedInBeginning);
    read("reservedInEnd", properties.reservedInEnd);
    read("maxSnapshots", properties.maxSnapshots);
    // The two stripe sizes are also used after this, when the records of the RAID levels are made.
    read("minStripeSize", properties.minStripeSize);
    read("maxStripeSize", properties.maxStripeSize);
    read("maxGlobalSpares", properties.maxGlobalSpares);
    read("deviceVendor", properties.deviceVendor);
    read("deviceName", properties.deviceName);
    read("pciVendorID", properties.pciVendorID);
    read("pciDevice", properties.pciDevice);
    read("pciDeviceID", properties.pciDeviceID);
    read("pciSubVendorID", properties.pciSubVendorID);
    read("pciSubDeviceID", properties.pciSubDeviceID);
    read("pciBus", properties.pciBus);
    read("pciFunction", properties.pciFunction);
    read("batStatus", properties.batStatus);
    read("batFullCapacity", properties.batFullCapacity);
    read("batRemainingCapacity", properties.batRemainingCapacity);
    read("batCurrentDraw", properties.batCurrentDraw);
    read("blbuStatus", properties.blbuStatus);
    read("versionMatchStatus", properties.versionMatchStatus);
    read("maxNumPhy", properties.maxNumPhy);
    read("maxSasPorts", properties.maxSasPorts);
    read("serialNum0", properties.serialNum0);
    read("serialNum1", properties.serialNum1);
    read("serialNumber", properties.serialNumber);
    read("heatSensorTemperature", properties.heatSensorTemperature);
    read("heatSensorThresholdLo", properties.heatSensorThresholdLo);
    read("heatSensorThresholdHi", properties.heatSensorThresholdHi);
}

// Unlike other truth values, these change only for the exact words.
void readFamilyFlags(AdapterProperties& properties, const XmlAttributeList_C& attributes) {
    const auto read = [&](const char* name, bool& flag) {
        const std::string_view value = attributes.GetValue(name);
        // Other text, such as "1" or "TRUE", keeps the value the flag had, which matters for those
        // that start as true.
        if (value == "true" || value == "false") flag = value == "true";
    };
    read("bAutoFailoverEnabled", properties.autoFailoverEnabled);
    read("isClustered", properties.isClustered);
    read("batTempWarning", properties.batTempWarning);
    read("batReconditionRequired", properties.batReconditionRequired);
    read("blbuPresent", properties.blbuPresent);
    read("asyncRescanActive", properties.asyncRescanActive);
    read("dataScrubbingActive", properties.dataScrubbingActive);
    read("copyBackEnabled", properties.copyBackEnabled);
}

}  // namespace

void Adapter::writeTo(Writer* writer) const {
    // The base class's part goes out ahead of the controller's own attributes.
    RaidObject::writeTo(writer);
    const FieldWriter write(writer);
    forEachLeadingField(properties, firmwareBootVersion, limits, write);
    write("maxJBODs", properties.maxJBODs);
    write("buildNum", properties.buildNum);
    forEachTrailingField(properties, write);
    write("autoFailoverEnabled", properties.autoFailoverEnabled);
    writePolicies(policies, write);
    writeExpanders(properties.onBoardExpanders, write);
}

void Adapter::readProperties() {
    const FieldReader read(attributes);
    forEachLeadingField(properties, firmwareBootVersion, limits, read);
    // Asks for a signed value although the field is unsigned, so it cannot stand in a list shared
    // with the writer.
    read.as<std::int32_t>("buildNum", properties.buildNum);
    forEachTrailingField(properties, read);
    readFamilyValues(properties, read);
    readFamilyFlags(properties, attributes);
    read("longSerialNum", longSerialNum);
    // Both names fill the same field. This one is read last and so wins when both are present.
    read("qmaLongSerialNum", longSerialNum);

    // The parser returns a complete array, with 0 for what it did not find, so without this check
    // an absent attribute would wipe the addresses already held.
    if (attributes.Exists("onBoardExpanders")) {
        properties.onBoardExpanders = parseExpanders(attributes.GetValue("onBoardExpanders"));
    }
}
