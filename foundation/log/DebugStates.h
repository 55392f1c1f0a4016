#pragma once

// The process's debug states, one for each library type in use. A state may be deleted only while
// no scope of its type is open.

#include <cstdint>

#include "foundation/Enums.h"

class MebraDebugInfo;
class osThreadLocker;

/// Guards the creation and deletion of debug states. Null before load and after unload.
extern osThreadLocker* pMebraLibGlobalThreadLocker;

/// The application's name, of which the logs show 8 characters. Change it inside a traced scope.
extern const char* pMebraLibAppName;

/// The library type that stands in for type 0 and for types above 13.
extern std::int32_t gMebraDebugDefaultMebraLibType;

/// Counts one more user of the type's state, and creates the state if there is none.
void doMebraDebugInitialization(EnumMebraLibType type);

/// Counts one user less; the last one deletes the state.
void doMebraDebugCleanup(EnumMebraLibType type);

/// Deletes every state, whatever its count. It takes no lock.
void MebraDebugDeleteAll();

/// What load does: creates the global lock, unless it exists, and counts a user of the Velk state.
void startDebugging();

/// What unload does: counts that user off, and deletes every state and the global lock.
void stopDebugging();

/// The state that serves `type`, or null.
MebraDebugInfo* findDebugState(EnumMebraLibType type);
