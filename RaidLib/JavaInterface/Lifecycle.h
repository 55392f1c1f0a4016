#pragma once

// The dynamic loader runs both of these; a host need not call them.

extern "C" {

/// Sets up the logs and locks. It creates no library object and touches no controller.
void my_init();

/// Undoes my_init(). No operation may be running.
void my_fini();
}
