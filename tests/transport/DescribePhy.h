#pragma once

#include <sstream>
#include <string>

#include "RaidModel/Interface/sas/SASPhy.h"

/// All that a request reads into a phy, on one line.
inline std::string describe(const SASPhy& phy) {
    const SASPhy::Properties& p = phy.getProperties();
    std::ostringstream text;
    text << p.SASaddress.view() << ' ' << +p.initiatorProtocols << '/' << +p.targetProtocols
         << " -> " << p.attachedSASaddress.view() << " phy " << p.attachedPhyID << ' '
         << +p.attachedInitiatorProtocols << '/' << +p.attachedTargetProtocols << " type "
         << codeOf(p.attachedDeviceType) << ", rate " << codeOf(p.negPhyLinkRate) << " of "
         << codeOf(p.progMinPhyLinkRate) << '-' << codeOf(p.progMaxPhyLinkRate) << " in "
         << codeOf(p.hwMinPhyLinkRate) << '-' << codeOf(p.hwMaxPhyLinkRate) << ", "
         << +p.phyChangeCount << " changes";
    return text.str();
}
