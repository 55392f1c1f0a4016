/*
 * Settles a failed request from one reading of the controller's unit list: the public questions
 * narrow it by ID, kind and path in hasUnit(), and isMadeAfterAll() turns the answer into going on
 * or undoing.
 */
#include "velk/changes/Aftermath.h"

#include <algorithm>

#include "foundation/log/Log.h"

// units_ is declared before isKnown_, so it exists when check() runs; with no drive claimed,
// check() only reads the list.
Aftermath::Aftermath(VelkAdapter& adapter) : units_(adapter), isKnown_(succeeded(units_.check())) {}

std::optional<bool> Aftermath::hasArray(std::uint32_t uniqueID) const {
    return hasUnit(uniqueID, Confirmation::UnitKind::Array, nullptr);
}

std::optional<bool> Aftermath::hasSpareAt(const _LDTree& path, std::uint32_t arrayID) const {
    return hasUnit(arrayID, Confirmation::UnitKind::Spare, &path);
}

std::optional<bool> Aftermath::hasSingleAt(const _LDTree& path, std::uint32_t uniqueID) const {
    return hasUnit(uniqueID, Confirmation::UnitKind::Disk, &path);
}

std::optional<bool> Aftermath::hasUnit(std::uint32_t uniqueID, Confirmation::UnitKind kind,
                                       const _LDTree* path) const {
    if (!isKnown_) return std::nullopt;
    return std::ranges::any_of(units_.unitsWith(uniqueID),
                               [&](const Confirmation::ListedUnit& unit) {
                                   // An array matches at whatever path it is listed, since
                                   // hasArray() passes null.
                                   return unit.kind == kind && (!path || unit.path == *path);
                               });
}

bool isMadeAfterAll(std::optional<bool> hasUnit, const std::function<void()>& undo) {
    // The two defaults differ so that nullopt neither runs undo nor counts as made; false runs
    // undo, true skips it.
    if (!hasUnit.value_or(true)) undo();
    return hasUnit.value_or(false);
}

Ret doneInPart(Ret ret, const char* change, const char* what) {
    VelkErrorPrintf(__FILE__, __LINE__,
                    "*** Change Error: the controller carried out the %s, but %s failed: return "
                    "code %d, API code %d, step %u ***",
                    change, what, static_cast<int>(ret.getReturn()),
                    static_cast<int>(ret.getAPIReturn()),
                    static_cast<unsigned>(ret.getUnsignedReturn()));
    return ret;
}
