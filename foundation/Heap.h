#pragma once

// The library replaces operator new and operator delete. Each block carries the address of the
// library's release routine just in front of the caller's bytes, so that a host may free a text of
// the library with its own delete[], and the block still goes back to the heap that it came from.
// When memory runs out, new throws std::bad_alloc and new (std::nothrow) answers null. A delete
// whose header does not name the routine writes an error entry and leaves the block alone.

/// The release routine of the library's blocks. `block` is the start of the header.
extern "C" void dllSafeDeleteMebraVelk(void* block) noexcept;

/// Marks a block of the library's heap as a text noted in HandedTexts, or no longer one. The heap
/// asks the table only about a marked block that it frees, so that no other block pays for the
/// table. A new block is unmarked, whatever the C heap left in its header.
void markHandedOut(void* data, bool handedOut) noexcept;
