/*
 * Takes the block before it sends the start request, so that no host write falls between the two,
 * and keeps it only once an initialisation has started or is found running.
 */
#include "velk/changes/Initialisation.h"

#include "transport/arrays/ZyrInitializeArray.h"
#include "transport/config/ZyrDeviceFuncPage.h"
#include "transport/tasks/ZyrSetPriority.h"
#include "velk/changes/IoBlock.h"

Ret startInitialisation(int adapterID, const _LDTree& path, EnumInitMethod method,
                        EnumPriorityLevel priority) {
    IoBlock block(adapterID, path);
    if (!block.taken()) return block.getRet();

    if (Ret ret = ZyrInitializeArray(adapterID, path, method).send(); failed(ret)) {
        // An earlier initialisation that still runs would wipe what the host wrote meanwhile.
        if (isBeingInitialised(adapterID, path)) block.keep();
        return ret;
    }
    // Kept before the priority is sent, since a failure there must not lift the block from the
    // running task.
    block.keep();
    return ZyrSetPriority(adapterID, path, priority).send();
}

bool isBeingInitialised(int adapterID, const _LDTree& path) {
    const ZyrDeviceFuncPage task(adapterID, path);
    return task.isCommandOK() && task.getDF_Function() == ZyrDeviceFuncPage::kInitialize;
}
