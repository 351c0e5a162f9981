// The memory budget of pictures, sounds and fonts: one count for the whole program, kept
// by every thread that loads (sounds load on the mixer's thread too).
#include "platform/held_memory.h"
#include "platform/internal.h"

#include <atomic>
#include <utility>

namespace platform {
namespace {

std::atomic<size_t> heldTotal{0};

} // namespace

HeldMemory::HeldMemory(HeldMemory&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}

HeldMemory& HeldMemory::operator=(HeldMemory&& other) noexcept {
    if (this != &other) {
        Release();
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

HeldMemory& HeldMemory::operator=(const HeldMemory& other) {
    if (this != &other) {
        Release();
    }
    return *this;
}

HeldMemory::~HeldMemory() {
    Release();
}

bool HeldMemory::Take(size_t bytes) {
    size_t total = heldTotal.load();
    do {
        if (bytes > kHeldMemoryBudget || total > kHeldMemoryBudget - bytes) {
            return false;
        }
    } while (!heldTotal.compare_exchange_weak(total, total + bytes));
    bytes_ += bytes;
    return true;
}

void HeldMemory::Add(size_t bytes) {
    heldTotal += bytes;
    bytes_ += bytes;
}

void HeldMemory::Release() {
    heldTotal -= std::exchange(bytes_, 0);
}

size_t HeldMemoryTotal() {
    return heldTotal.load();
}

bool TakeForFile(HeldMemory* held, size_t bytes, const std::string& shownPath) {
    if (held->Take(bytes)) {
        return true;
    }
    ReportOverLimit(shownPath, std::to_string(kHeldMemoryBudget) +
                                   " bytes held by pictures, sounds and fonts");
    return false;
}

} // namespace platform
