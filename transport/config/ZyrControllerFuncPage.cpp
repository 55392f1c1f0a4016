#include "transport/config/ZyrControllerFuncPage.h"

#include <cstdio>
#include <utility>

namespace {

constexpr std::uint8_t kControllerFunctionPage = 3;
constexpr std::size_t kReplyDump = 132;

}  // namespace

ZyrControllerFuncPage::ZyrControllerFuncPage(int adapterID, const _LDTree& controllerPath)
    : LinuxZyronaCommand(adapterID, controllerPath, kUsualDataSize, "ZyrControllerFuncPage") {
    getPage();
}

void ZyrControllerFuncPage::getPage() {
    issue(readingPage(kControllerFunctionPage),
          {.request = {"ZyrControllerFuncPage input buffer\n"},
           .reply = {"ZyrControllerFuncPage output buffer\n", kReplyDump}});
}

void ZyrControllerFuncPage::print() const {
    const std::pair<const char*, std::uint32_t> fields[] = {
        {"CF_Capabilities", getCF_Capabilities()},
        {"CF_RaidDefinitions", getCF_RaidDefinitions()},
        {"CF_cPhysArrays", getCF_cPhysArrays()},
        {"CF_cLogicalArrays", getCF_cLogicalArrays()},
        {"CF_MaxDstripe", getCF_MaxDstripe()},
        {"CF_MinDstripe", getCF_MinDstripe()},
        {"CF_QuickInitSupport", getCF_QuickInitSupport()},
        {"CF_ContainersSupport", getCF_ContainersSupport()},
        {"CF_ScrubSupport", getCF_ScrubSupport()},
        {"CF_CrossChannelRAIDSupport", getCF_CrossChannelRAIDSupport()},
        {"CF_Clustering", getCF_Clustering()},
        {"CF_MaxSparesPerRAID", getCF_MaxSparesPerRAID()},
        {"CF_MaxSparesInPool", getCF_MaxSparesInPool()},
        {"CF_MaxMemberPerRAID0", getCF_MaxMemberPerRAID0()},
        {"CF_MinMemberPerRAID0", getCF_MinMemberPerRAID0()},
        {"CF_MaxMemberPerRAID1", getCF_MaxMemberPerRAID1()},
        {"CF_MinMemberPerRAID1", getCF_MinMemberPerRAID1()},
        {"CF_MaxMemberPerRAID10", getCF_MaxMemberPerRAID10()},
        {"CF_MinMemberPerRAID10", getCF_MinMemberPerRAID10()},
        {"CF_MaxRAIDSPerBus", getCF_MaxRAIDSPerBus()},
        {"CF_MaxBusPerSystem", getCF_MaxBusPerSystem()},
        {"CF_MaxRAIDSPerSystem", getCF_MaxRAIDSPerSystem()},
        {"CF_MaxRAID0", getCF_MaxRAID0()},
        {"CF_MaxRAID1", getCF_MaxRAID1()},
        {"CF_MaxRAID10", getCF_MaxRAID10()},
        {"CF_AutoReconstructSupport", getCF_AutoReconstructSupport()},
        {"CF_ConfigureSingleDrive", getCF_ConfigureSingleDrive()},
        {"CF_ChangeWriteCacheSettings", getCF_ChangeWriteCacheSettings()},
        {"CF_DDFDriveSizeCoercion", getCF_DDFDriveSizeCoercion()},
        {"CF_MaxSmpPages", getCF_MaxSmpPages()},
        {"CF_BiosFlashingSupport", getCF_BiosFlashingSupport()},
        {"CF_MaxRAIDMembers", getCF_MaxRAIDMembers()},
        {"CF_Gt2TbSupport", getCF_Gt2TbSupport()},
    };
    std::fputs("ZyrControllerFuncPage\n", stderr);
    for (const auto& [name, value] : fields) std::fprintf(stderr, "%s: %x\n", name, value);
}
