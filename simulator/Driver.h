#pragma once

#include <sys/types.h>

/// The kernel driver's side of a device node. Both calls answer an errno, or 0.
namespace sim::driver {

int open(dev_t device);
int control(dev_t device, unsigned long code, void* buffer);

}  // namespace sim::driver
