#pragma once

#include "simulator/Controller.h"

namespace sim {

/// The driver's answer to a CSMI request.
Reply answerCsmi(Controller& controller, const Request& request);

}  // namespace sim
