#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/LDTree.h"
#include "foundation/Ret.h"
#include "velk/changes/Confirmation.h"

class VelkAdapter;

/// What the controller has after a request of a change failed, in whatever way: refused, an ioctl
/// error, or an answer that never came. A request can time out after the controller carried it
/// out, so a failure proves nothing by itself. A change that meets one makes an Aftermath before it
/// undoes anything or answers, undoes only what the controller did not keep, and answers what is
/// true: done (0), not done (the failure), or done in part (doneInPart()).
///
/// It reads the controller's list of units once, when made; a change that meets no failure makes
/// none. Where the list cannot be read whole, every question answers nullopt: a creation then
/// leaves what it wrote in place, and a deletion answers its failure, so that the next call, on a
/// new build, mends what was left.
///
///     if (failed(ret) && !Aftermath(adapter).hasSpareAt(path, id).value_or(true)) {
///         confirmation.restoreRecords();
///     }
class Aftermath {
public:
    explicit Aftermath(VelkAdapter& adapter);

    /// Whether the controller has an array with `uniqueID`.
    std::optional<bool> hasArray(std::uint32_t uniqueID) const;
    /// Whether it has a spare at `path` that stands by for `arrayID`, or for every array with
    /// VelkHardDrive::kGlobalSpare.
    std::optional<bool> hasSpareAt(const _LDTree& path, std::uint32_t arrayID) const;
    /// Whether it has a configured single drive at `path` with `uniqueID`.
    std::optional<bool> hasSingleAt(const _LDTree& path, std::uint32_t uniqueID) const;

private:
    std::optional<bool> hasUnit(std::uint32_t uniqueID, Confirmation::UnitKind kind,
                                const _LDTree* path) const;

    Confirmation units_;
    bool isKnown_;
};

/// Of a change whose request to make a unit failed, given whether the controller has the unit now:
/// whether the change goes on as after a success. Where the controller does not have it, `undo`
/// first gives the drives back what they held; where it cannot tell, what was written stays.
bool isMadeAfterAll(std::optional<bool> hasUnit, const std::function<void()>& undo);

/// The answer of a change that the controller carried out, but of which a step then failed with
/// `ret`, which carries that step: `ret`, with an entry in the error log that names `change` and
/// `what` failed.
Ret doneInPart(Ret ret, const char* change, const char* what);
