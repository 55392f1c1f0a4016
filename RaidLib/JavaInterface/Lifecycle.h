#pragma once

// Load, unload, and the way in for a host that is not a Java VM.
//
// A program that links the library shares its heap. One that loads it with dlopen(), itself or
// through a module, keeps a heap of its own: it must release texts with freeBuffer(), and must not
// pass collections for the library to fill. The forms that hand out XML serve it instead.

class MebraLib;

extern "C" {

/// The library object that GetMebraVelk() and the Java methods share, or null. Always a VelkLib.
/// Java's constructDLL replaces it, and destructDLL deletes it for every peer of the process.
extern MebraLib* raidLib;

/// Holds the name that GetMebraVelk() was given.
extern char appNameHolder[16];

/// The shared library object, made by the first call; null if that fails. It has no tree before the
/// first getSystemConfig(). Cast it to VelkLib for the operations, and never delete it.
///
/// The logs show 8 characters of `appName`, or "DYNAMIC" for null.
MebraLib* GetMebraVelk(const char* appName);

/// Releases nothing: the object lives until the library is unloaded.
void ReleaseMebraVelk();

// The dynamic loader runs these two; a host need not call them.

/// Sets up the logs and locks. It creates no library object and touches no controller.
void my_init();

/// Undoes my_init() and deletes the shared library object. No operation may be running, so a C or
/// C++ host stops the threads that use the library before it exits. Java's calls are waited for.
void my_fini();
}

/// A new library object that the caller owns, or null if it cannot be made.
MebraLib* newLibraryObject() noexcept;
