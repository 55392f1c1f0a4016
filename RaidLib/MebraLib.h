#pragma once

#include <functional>

#include "RaidModel/Interface/RefSystem.h"
#include "foundation/Enums.h"
#include "foundation/Ret.h"

class Adapter;

/// The library object: it builds the tree of the storage system, keeps the one last built, and
/// hands it out as XML. MebraLibPlugin adds the operations on the tree's objects.
///
/// Operations may be called from any thread. They run one at a time, also across processes, and
/// none lets an exception out.
///
/// A text handed out through a `char**` is an array that the caller releases with freeBuffer().
/// Pass in null or such an array: the operation frees it when it stores the new text, and leaves it
/// alone when it has none. A pointer to anything else (a text of the caller's own, one freed
/// already) is noted in the error log and left alone, unread. `unsigned long` values are 32 bits
/// wide on every platform.
class MebraLib {
public:
    explicit MebraLib(EnumMebraLibType type);
    MebraLib(const MebraLib&) = delete;
    MebraLib& operator=(const MebraLib&) = delete;
    virtual ~MebraLib();

    /// A new, empty root of the controller family, or null. The caller owns it.
    virtual System* newSystem() = 0;

    /// Asks the controllers and replaces the current tree. Operations act on the tree last built,
    /// so call this after every change. When no tree could be made (-3, -13) the old one stays.
    virtual Ret getSystemConfig();
    /// The same for one controller. A family that cannot do so answers -1 and keeps the old tree.
    virtual Ret getSystemConfigForSingleAdapter(unsigned long adapterID);

    /// Builds anew, hands out the configuration document and copies it to the configuration log.
    Ret getSystemConfig(char** pXmlOUT);
    /// Hands out the document of the current tree. Builds only if that tree has no controller.
    Ret getCachedSystemConfig(char** pXmlOUT);

    /// Counts the controllers present now, which the current tree may not know yet. Answers -2
    /// before the first build.
    Ret getControllerCount(unsigned long& countOUT);

    /// A controller of the current tree, or null. The next build deletes it.
    Adapter* getAdapter(unsigned long index) const;
    unsigned long getNumAdapters() const;

    /// Releases a text or log buffer that the library handed out and nobody has freed since. Null
    /// is fine; anything else is noted in the error log and left alone. Always answers 0.
    Ret freeBuffer(void* buffer);

    EnumMebraLibType getMebraLibType() const { return type_; }

    /// Start-up and shut-down, for a host that wants them in its own hands; load and unload do the
    /// same. After Finish() nothing is logged or locked any more.
    static void Init();
    static void Finish();

protected:
    /// Fills a new root and reports in the `Ret`. Answers whether the root is fit to be used.
    using Build = std::function<bool(System&, Ret&)>;

    /// Makes a new root and has `build` fill it. Unless that throws or finds the root unfit, the
    /// root becomes the current tree, whatever the `Ret` says. Answers whether it did.
    bool rebuild(const Build& build, Ret& ret);

    RefSystem curSystem;

private:
    enum class Source { Controllers, Cache };

    System* tryNewSystem() noexcept;
    bool rebuildAll(Ret& ret);
    Ret handOutConfig(const char* scope, Source source, char** pXmlOUT);

    const EnumMebraLibType type_;
};
