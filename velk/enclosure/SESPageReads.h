#pragma once

// The reads that an SES and an SES-2 enclosure are both built from.

#include <utility>

#include "RaidModel/Interface/enclosure/pages/SESCodes.h"
#include "transport/enclosures/ZyrSESCommand.h"

/// False if the read failed.
bool readSupportedPages(ZyrSESCommand& request, auto& enclosure) {
    Buffer page;
    if (!request.getSupportedDiagnosticPages(page)) return false;
    enclosure.setSupportedDiagnosticPages(std::move(page));
    return true;
}

bool listsConfigurationAndStatus(const auto& enclosure) {
    return enclosure.supportsDiagnosticPage(EnumSESPageCodes::Configuration) &&
           enclosure.supportsDiagnosticPage(EnumSESPageCodes::EnclosureStatus);
}

/// Stores both pages or neither, since the first gives the layout of the second.
void readConfigurationAndStatus(ZyrSESCommand& request, auto& enclosure) {
    Buffer configuration, status;
    const bool hasConfiguration = request.getConfigurationPage(configuration);
    const bool hasStatus = request.getEnclosureStatusPage(status);
    if (!hasConfiguration || !hasStatus) return;
    enclosure.setConfigurationPage(std::move(configuration));
    enclosure.setStatusPage(std::move(status));
}
