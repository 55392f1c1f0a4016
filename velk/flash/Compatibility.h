#pragma once

#include "foundation/Ret.h"

class CSMIReadNVSegment;
class FlashLog;
class UfiReader;
struct CONFIG_DATA;

/// Whether `image` is meant for this controller. The controller says, through `read`, which IDs
/// must agree; if it cannot, all the PCI IDs must. Changes nothing.
Ret checkCompatibility(CSMIReadNVSegment& read, const CONFIG_DATA& config, const UfiReader& image,
                       const FlashLog& log);

/// Lists what the controller reports beside the IDs of the image.
void logIdentities(const CONFIG_DATA& config, const UfiReader& image, const FlashLog& log);
