#pragma once

#include <cstddef>

/// The texts that the library has handed to its callers through a `char**` and that nobody has
/// freed yet. A caller gives a text back through freeBuffer() or in the pointer of a call that
/// hands out a new one; only a text noted here is freed then. Anything else (a text of the host's
/// own, one freed already, a pointer into the middle of a page) costs an error entry, and not a
/// byte of it, or in front of it, is read.
///
/// Every function may be called from any thread, also before and after main(). A note costs a
/// lookup in a table of the texts that callers hold now, under a lock of its own. The library's
/// heap marks a noted text in its block's header, so that freeing any other block asks nothing of
/// the table; a mark is a hint, and only the table under its lock says that a block is a text.
class HandedTexts {
public:
    /// Notes that `text`, an array that the library's new[] made, now belongs to a caller. False,
    /// and nothing noted, when there is no memory for the note.
    [[nodiscard]] static bool admit(const char* text) noexcept;

    /// Frees `text` with delete[] if it is noted, and forgets it. Otherwise writes an error entry
    /// that names `caller` and leaves the text alone. Null is nothing.
    static void release(char* text, const char* caller) noexcept;

    /// Forgets `block` if it is noted, without freeing it. The heap calls this for every marked
    /// block that it frees, so that a text that a host deleted itself is no longer taken for one
    /// of the library's.
    static void forget(const void* block) noexcept;

    /// The number of texts noted.
    static std::size_t count() noexcept;

    /// Forgets every text, and frees the table of them. For the library's unloading: the texts
    /// that the host still holds can no longer be given back.
    static void forgetAll() noexcept;

private:
    friend class GivenBackText;

    /// Takes a noted `text` out of the table, keeping its slot, and answers true. Otherwise
    /// writes the error entry of release().
    static bool claim(const char* text, const char* caller) noexcept;
    /// Notes a claimed text again, in the slot that it kept.
    static void restore(const char* text) noexcept;
    /// Frees a claimed text, and its slot.
    static void discard(char* text) noexcept;
};

/// A text that a caller gives back in the pointer of a call that hands out a new one. Make it
/// before the call makes its new text: a text that the caller freed already may lie in the very
/// block that the new text gets, and the new text must then not be taken for it. A text that the
/// library handed out leaves the table at once, and release() frees it once the new text is
/// handed out; if the call hands out none, the destructor notes it again, still the caller's.
/// Anything else costs an error entry at once, and is never touched.
class GivenBackText {
public:
    GivenBackText(const char* text, const char* caller) noexcept
        : text_(HandedTexts::claim(text, caller) ? const_cast<char*>(text) : nullptr) {}
    ~GivenBackText() {
        if (text_) HandedTexts::restore(text_);
    }
    GivenBackText(const GivenBackText&) = delete;
    GivenBackText& operator=(const GivenBackText&) = delete;

    /// Frees the text, if it was the library's. Call it once the new text is in the pointer.
    void release() noexcept {
        if (text_) HandedTexts::discard(text_);
        text_ = nullptr;
    }

private:
    char* text_;
};
