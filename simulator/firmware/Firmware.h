#pragma once

#include "simulator/Controller.h"

namespace sim {

/// The firmware at work on one request. It refuses what makes no sense, and a refusal changes
/// nothing.
class Firmware {
public:
    Firmware(Controller& controller, const Request& request);

    Reply answer();

private:
    Reply answerForController();
    Reply answerForArray();
    Reply answerForMember();
    Reply answerForDisk();
    Reply answerForSingle();

    // The pages.
    Reply configuration() const;
    Reply capabilities() const;
    Reply deviceList() const;
    Reply trueId() const;
    Reply taskPage() const;
    Reply events();
    static Reply diskInfo(const std::string& osName);

    // The changes.
    Reply writeMetadata();
    Reply defineLogicalDevice();
    Reply defineArray();
    Reply deleteArray();
    Reply startTask(TaskKind kind);
    Reply abortTask();
    Reply reactivate();
    Reply markBootable();
    Reply changeDrive();
    Reply rebuild();
    Reply rebuildMember(std::size_t index);
    Reply createSpare();
    Reply configureSingle();
    Reply release(Role role, Event::Code code);
    Reply initialiseSingle();

    /// The device at the path that the request's data holds at `offset`, or null.
    Device* deviceAt(std::size_t offset) const;

    Controller& controller_;
    const Request& request_;
    Array* const array_;
    Disk* const disk_;
};

}  // namespace sim
