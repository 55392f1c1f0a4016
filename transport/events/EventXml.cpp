#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "foundation/Enums.h"
#include "foundation/LDPathUtils.h"
#include "foundation/xml/Entities.h"
#include "transport/events/ZyrGetEvents.h"

namespace {

/// For the pieces of a description, none of which comes near the limit.
[[gnu::format(printf, 1, 2)]] std::string piece(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

template <typename Code>
std::string hex(Code code) {
    return piece("%x", codeOf(code));
}

template <typename Code>
std::string numbered(const char* label, Code code) {
    return piece("%s(0x%02x)", label, codeOf(code));
}

template <typename Code>
std::string named(Code code, const char* labelIfUnknown) {
    const std::string_view name = nameOf(code);
    return name.empty() ? numbered(labelIfUnknown, code) : std::string(name);
}

std::string pathText(const _EventLog& record) {
    char text[128];
    return LDPathUtils::sPrintPath(record.path, text, sizeof text);
}

std::string wwnText(const _EventLog& record) {
    std::string text(record.wwn());
    std::ranges::replace_if(
        text, [](unsigned char c) { return c < ' ' || c > '~'; }, '?');
    return text;
}

std::string lbaText(const _EventLog& record) { return piece(" LBA 0x%08" PRIX64, record.lba()); }

bool namesBlock(EventCode code) {
    using enum EventCode;
    return code == ActionAt || code == ActionFailedAt || code == VerifyFailedAt ||
           code == VerifyFixedAt || code == VerifyFixFailedAt || code == BadBlockRepaired ||
           code == BadBlockFailed;
}

std::string cause(const _EventLog& record) {
    if (record.status != EventStatus::Generated) {
        return numbered("SenseKey", record.category()) + "," + numbered("ASC", record.code());
    }
    return named(record.category(), "UnknownSenseKey") + "," + named(record.code(), "UnknownCode") +
           (namesBlock(record.code()) ? lbaText(record) : "");
}

std::string portDetails(const _EventLog& record) {
    if (!record.isPortEvent()) return {};

    const std::string wwn = "WWN " + wwnText(record) + ", ";
    if (record.code() == EventCode::AdapterProtocolAutoConfigFailed) return wwn;

    const std::string port = piece("Port Number %d, ", record.portNumber());
    if (record.code() == EventCode::LogicalDriveProbeFailed) {
        return port + piece("SAS Flags 0x%x, ", record.sasFlags()) + wwn;
    }
    return port + piece("Port State %d, ", record.portState()) + wwn;
}

bool hasSenseDetails(const _EventLog& record) {
    return record.qualifier == EventQualifier::SetRecoveredError ||
           record.qualifier == EventQualifier::SetHardError ||
           record.status == EventStatus::CheckCondition ||
           (record.status == EventStatus::Generated && record.code() == EventCode::BadBlockFailed);
}

std::string senseDetails(const _EventLog& record) {
    if (!hasSenseDetails(record)) return {};

    constexpr std::size_t kFirstDetail = 15;
    std::string text = " SenseData( ";
    for (const std::uint8_t byte : ByteView(record.sense).sub(kFirstDetail)) {
        text += piece("%02X ", byte);
    }
    return text + ")";
}

std::string describe(const _EventLog& record) {
    return named(record.qualifier, "UnknownEvent") + "," + named(record.status, "UnknownStatus") +
           "," + cause(record) + portDetails(record) + senseDetails(record);
}

void appendAttribute(std::string& xml, const char* name, std::string_view value) {
    xml.append(" ").append(name).append("=\"");
    for (const char c : value) {
        const char* entity = entityOf(c);
        xml += entity ? entity : std::string_view(&c, 1);
    }
    xml += '"';
}

}  // namespace

void ZyrGetEvents::toXML(const VELK_EVENT& event, std::string& xml) {
    const _EventLog& record = event.record;
    const std::string description = describe(record);
    diagnose(Diagnostic::Events, "%s\n", description.c_str());

    xml += "<Event";
    appendAttribute(xml, "Sequence", std::to_string(static_cast<std::int32_t>(event.sequence)));
    appendAttribute(xml, "Qual", hex(record.qualifier));
    if (record.isPortEvent()) {
        appendAttribute(xml, "WWN", wwnText(record));
    } else {
        appendAttribute(xml, "LDPath", pathText(record));
    }
    appendAttribute(xml, "Status", hex(record.status));
    appendAttribute(xml, "SenseKey", hex(record.category()));
    appendAttribute(xml, "AdditionalSenseCode", hex(record.code()));
    appendAttribute(xml, "LBA", lbaText(record));
    appendAttribute(xml, "Description", description);
    xml += "></Event>";
}
