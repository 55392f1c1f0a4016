#pragma once

#include <cstddef>

/// The texts that the library has handed to its callers through a `char**` and that nobody has
/// freed yet. A caller gives a text back through freeBuffer() or in the pointer of a call that
/// hands out a new one; only a text noted here is freed then. Anything else (a text of the host's
/// own, one freed already, a pointer into the middle of a page) costs an error entry, and not a
/// byte of it, or in front of it, is read.
///
/// Every function may be called from any thread, also before and after main(). A note costs a
/// lookup in a table of the texts that callers hold now, under a lock of its own.
class HandedTexts {
public:
    /// Notes that `text`, an array that the library's new[] made, now belongs to a caller. False,
    /// and nothing noted, when there is no memory for the note.
    [[nodiscard]] static bool admit(const char* text) noexcept;

    /// Frees `text` with delete[] if it is noted, and forgets it. Otherwise writes an error entry
    /// that names `caller` and leaves the text alone. Null is nothing.
    static void release(char* text, const char* caller) noexcept;

    /// Forgets `block` if it is noted, without freeing it. The heap calls this for every block it
    /// frees, so that a text that a host deleted itself is no longer taken for one of the
    /// library's.
    static void forget(const void* block) noexcept;

    /// The number of texts noted.
    static std::size_t count() noexcept;

    /// Forgets every text, and frees the table of them. For the library's unloading: the texts
    /// that the host still holds can no longer be given back.
    static void forgetAll() noexcept;
};
