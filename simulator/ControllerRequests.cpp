// A request's way through a controller: its target, the rules for faults, and the log.

#include "simulator/Simulator.h"
#include "simulator/firmware/Commands.h"
#include "simulator/firmware/Csmi.h"
#include "simulator/firmware/Firmware.h"

namespace sim {
namespace {

// Takes each request through one fixed sequence under the lock: due tasks are settled, the
// operation and target are worked out, fault rules are applied, the firmware or the CSMI code
// answers, and the outcome is logged. The rules match on operation, device and array, so classify
// and resolve must run before them. The methods for faults only append to rules_, whose order
// decides which rule answers; the log is handed out as filtered copies.
template <typename Predicate>
std::vector<Request> filtered(const std::vector<Request>& log, Predicate wanted) {
    const auto held = lock();
    std::vector<Request> found;
    std::ranges::copy_if(log, std::back_inserter(found), wanted, &Request::op);
    return found;
}

bool isBelow(const Path& path, const Path& parent) {
    return path.size() > parent.size() && std::equal(parent.begin(), parent.end(), path.begin());
}

}  // namespace

Reply Controller::serve(Request request) {
    const auto held = lock();
    settle();
    request.op = classify(request);
    resolve(request);

    // Every rule counts the request, also when an earlier one answers it.
    std::optional<Reply> reply;
    std::optional<Reply> lost;
    std::vector<decltype(Rule::edit)> edits;
    for (Rule& rule : rules_) {
        if (!rule.takes(request)) continue;
        if (rule.edit) {
            // Kept for later, as there is no reply to edit yet. Edits apply to injected replies as
            // well as real ones.
            edits.push_back(rule.edit);
        } else if (rule.loses) {
            if (!reply && !lost) lost = rule.reply;
        } else if (!reply && !lost) {
            reply = rule.reply;
        }
    }
    if (!reply) {
        const bool isCsmi = request.cdb.empty();
        reply = isCsmi ? answerCsmi(*this, request) : Firmware(*this, request).answer();
        // The firmware has run by now, so its effects stand although its reply is replaced.
        if (lost) reply = std::move(lost);
    }
    for (const auto& edit : edits) {
        reply->data.resize(request.data.size());
        edit(request, *reply);
    }

    // Judged after the edits, so the log shows success or failure as the caller sees it.
    request.succeeded = !reply->error && reply->status == kGood;
    if (logging) log.push_back(std::move(request));
    return std::move(*reply);
}

void Controller::resolve(Request& request) const {
    const Path& path = request.path;
    if (!isBelow(path, kControllerPath)) return;
    const std::size_t depth = path.size() - kControllerPath.size();
    const std::size_t unit = path[kControllerPath.size()];

    if (unit == 0) {
        if (isParallel() && path == kChannelPath / path.back()) {
            request.device = findDevice(0, path.back());
        }
    } else if (unit < kFirstArrayUnit) {
        // Units count from 1 in the order of attachment, so unit 3 is devices_[2]. Deeper paths
        // below a device match nothing and leave the target null.
        if (depth == 1 && unit <= devices_.size()) request.device = devices_[unit - 1].get();
    } else if (Array* array = arrayUnits_[unit - kFirstArrayUnit]) {
        // One step below the controller is the array itself; a second step is the index of a
        // member, whose disk may be null.
        const bool isMember = depth == 2 && path.back() < array->members.size();
        if (depth == 1 || isMember) request.array = array;
        if (isMember) request.device = array->members[path.back()].disk;
    }
}

bool Controller::Rule::takes(const Request& request) {
    if (match.op != Op::Any && match.op != request.op) return false;
    if (match.device && match.device != request.device) return false;
    if (match.array && match.array != request.array) return false;
    if (match.where && !match.where(request)) return false;
    // The counter moves only when all other conditions hold, and nth picks a single request: with
    // 3, the third match is taken and the fourth is not. Zero takes every match.
    return match.nth == 0 || ++seen == match.nth;
}

void Controller::answer(Match match, Reply reply) {
    const auto held = lock();
    rules_.push_back({.match = std::move(match), .reply = std::move(reply)});
}

void Controller::lose(Match match, int error) {
    const auto held = lock();
    rules_.push_back({.match = std::move(match), .reply = ioctlError(error), .loses = true});
}

void Controller::cutOffFrom(int nth) {
    // Keeps its own count, since nth in a Match would hit just one request. With 3, two requests
    // pass and all later ones fail with EIO until clearFaults.
    answer({.where = [seen = 0, nth](const Request&) mutable { return ++seen >= nth; }},
           ioctlError(EIO));
}

void Controller::alter(Match match, std::function<void(const Request&, Reply&)> edit) {
    const auto held = lock();
    rules_.push_back({.match = std::move(match), .edit = std::move(edit)});
}

void Controller::clearFaults() {
    const auto held = lock();
    rules_.clear();
    openError = 0;
}

std::vector<Request> Controller::requests(Op op) const {
    return filtered(log, [op](Op other) { return other == op; });
}

std::vector<Request> Controller::writes() const { return filtered(log, changesSomething); }

void Controller::clearLog() {
    const auto held = lock();
    log.clear();
}

}  // namespace sim
