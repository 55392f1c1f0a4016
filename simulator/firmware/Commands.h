#pragma once

#include "simulator/Request.h"

namespace sim {

/// Which way a request's data goes, as its header says.
enum class Direction { In = 0, Out = 1, Both = 2 };

Direction directionOf(const Request& request);

/// What a request asks for, by its ioctl code, its command block and its path.
Op classify(const Request& request);
/// Whether a firmware request's direction and lengths fit what it asks for.
bool isWellFormed(const Request& request);
/// Whether the firmware hands the request to a device as a SCSI command.
bool isForDevice(Op op);
const char* nameOf(Op op);

}  // namespace sim
