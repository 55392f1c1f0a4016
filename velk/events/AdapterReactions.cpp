// Answering the events by which the firmware asks the host to do something. What comes of a
// reaction is not reported: the firmware raises further events as the work goes on.

#include <algorithm>

#include "RaidModel/Interface/query/FilterCollection.h"
#include "foundation/LDPathUtils.h"
#include "transport/arrays/ZyrInitializeArray.h"
#include "transport/arrays/ZyrRecreateDevice.h"
#include "transport/arrays/ZyrServiceVerifyDevice.h"
#include "transport/config/ZyrDeviceFuncPage.h"
#include "transport/drives/ZyrBlockUnblockIO.h"
#include "transport/events/ZyrGetEvents.h"
#include "velk/changes/Confirmation.h"
#include "velk/controller/VelkAdapter.h"
#include "velk/logical/VelkBasicLogicalDrive.h"

namespace {

void unblock(int adapterID, const _LDTree& array) { ZyrBlockUnblockIO(adapterID, array).unblock(); }

enum VerifyOptions { kQuietCheck = 0, kRepair = 1, kNotify = 2 };

template <int options>
void verify(int adapterID, const _LDTree& array) {
    ZyrServiceVerifyDevice(adapterID, array, (options & kRepair) != 0, (options & kNotify) != 0)
        .send();
}

/// The block lasts until the ZeroDeviceCompleted event, which a refused request never brings.
void initialise(int adapterID, const _LDTree& array) {
    ZyrBlockUnblockIO(adapterID, array).block();
    if (failed(ZyrInitializeArray(adapterID, array, EnumInitMethod::Normal).send())) {
        unblock(adapterID, array);
    }
}

void rebuild(int adapterID, const _LDTree& array) {
    constexpr std::uint8_t kMembersConsidered = 4;

    const ZyrDeviceFuncPage page(adapterID, array);
    if (!page.isCommandOK()) return;

    for (std::uint8_t member = 0; member < kMembersConsidered; ++member) {
        if (page.getDF_PhysState(member) != ZyrDeviceFuncPage::kOutOfService) continue;
        if (const auto path = LDPathUtils::concat(array, {member})) {
            ZyrRecreateDevice(adapterID, *path).send();
        }
        return;
    }
}

struct Reaction {
    EventCategory category;
    EventCode code;
    void (*act)(int adapterID, const _LDTree& path);
    bool destroysData = false;
};

using enum EventCategory;
using enum EventCode;

constexpr Reaction kReactions[] = {
    {MgtUpdate, ZeroDeviceCompleted, unblock},
    {ArrayEvent, StateDirty, verify<kRepair>},
    {.category = ArrayEvent, .code = ArrayNeedsInitialize, .act = initialise, .destroysData = true},
    {ArrayEvent, ArrayNeedsVerify, verify<kNotify>},
    {ArrayEvent, ArrayNeedsVerifyNoNotification, verify<kQuietCheck>},
    {ArrayEvent, ArrayNeedsVerifyWithAutofix, verify<kRepair | kNotify>},
    {ArrayEvent, ArrayNeedsVerifyWithAutofixNoNotification, verify<kRepair>},
    {ArrayEvent, ArrayNeedsRebuild, rebuild},
};

/// Whether the two bytes that select a reaction are surely the firmware's category and code, and
/// not noise, part of a descriptor, or a drive's own sense data.
bool isBeyondDoubt(const _EventLog& record) {
    return ZyrGetEvents::isEventValid(record) && !record.hasDescriptors() &&
           record.status != EventStatus::CheckCondition;
}

const Reaction* findReaction(const _EventLog& record) {
    const auto row = std::ranges::find_if(kReactions, [&](const Reaction& reaction) {
        return reaction.category == record.fixedCategory() && reaction.code == record.fixedCode();
    });
    if (row == std::end(kReactions)) return nullptr;
    return !row->destroysData || isBeyondDoubt(record) ? row : nullptr;
}

/// Whether the controller has a logical drive at the event's path now, and where the tree has one
/// there, whether it is that one. The list of units is read once, for the first reaction that
/// needs it; a poll without one sends nothing more.
class ReactionCheck {
public:
    explicit ReactionCheck(VelkAdapter& adapter) : adapter_(adapter), confirmation_(adapter) {}

    bool allows(const _LDTree& path) {
        if (!read_) {
            read_ = true;
            isRead_ = succeeded(confirmation_.check());
        }
        if (!isRead_) return false;
        const auto drives = allOf<VelkBasicLogicalDrive>(&adapter_);
        const auto inTree = std::ranges::find(drives, path, &VelkBasicLogicalDrive::getPath);
        return confirmation_.hasLogicalDriveAt(path, inTree != drives.end() ? *inTree : nullptr);
    }

private:
    VelkAdapter& adapter_;
    Confirmation confirmation_;
    bool read_ = false;
    bool isRead_ = false;
};

}  // namespace

void VelkAdapter::handleEvents(const ZyrGetEvents& request) {
    ReactionCheck check(*this);
    for (int i = 0; i < request.getEventCount(); ++i) {
        VELK_EVENT event;
        request.getEvent(i, event);
        const Reaction* reaction = findReaction(event.record);
        const std::optional<_LDTree> path = pathOf(event.record.path);
        if (!reaction || !path) continue;
        // Lifting a block writes nothing, and refusing it would leave the host's I/O blocked.
        if (reaction->act != unblock && !check.allows(*path)) continue;
        reaction->act(getAdapterID(), *path);
    }
}
