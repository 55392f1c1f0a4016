#pragma once

// The library replaces operator new and operator delete. Each block carries the address of its
// release routine just in front of the caller's bytes, so it goes back to the heap that it came
// from, whichever form of delete it meets. When memory runs out, every form of new answers null.

/// The release routine of the library's blocks. `block` is the start of the header.
extern "C" void dllSafeDeleteMebraVelk(void* block) noexcept;
