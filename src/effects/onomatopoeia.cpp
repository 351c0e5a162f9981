// Onomatopoeia pictures: ten slots, each emitting a picture every few ticks around its
// point, each picture opaque for 100 ticks and then fading out over 20.
#include "effects/onomatopoeia.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kOpaqueAge = 100;    // a picture starts fading after this age
constexpr float kFadeStep = 0.05f; // alpha lost per tick while fading
// Positions are kept this far from the screen at most, so that absurd centres and sizes
// from a conversation page cannot overflow.
constexpr int64_t kFarOff = 1000000;

OnomatopoeiaSlot slots[kOnomatopoeiaSlots];

int ClampPosition(int64_t value) {
    return static_cast<int>(std::clamp(value, -kFarOff, kFarOff));
}

// A new picture: left of the centre when the count still to emit is even, right when odd.
void Emit(OnomatopoeiaSlot& slot) {
    OnomatopoeiaParticle particle;
    const int64_t dx = GetRand(std::max(0, slot.width / 2));
    particle.x = ClampPosition(slot.remaining % 2 == 0 ? int64_t{slot.centreX} - dx
                                                       : int64_t{slot.centreX} + dx);
    particle.y =
        ClampPosition(int64_t{slot.centreY} - slot.height / 2 + GetRand(std::max(0, slot.height)));
    slot.particles.push_back(particle);
    slot.remaining -= 1;
}

void UpdateSlot(OnomatopoeiaSlot& slot, int index) {
    for (OnomatopoeiaParticle& particle : slot.particles) {
        particle.age += 1;
        if (particle.age > kOpaqueAge) {
            particle.alpha -= kFadeStep;
        }
    }
    std::erase_if(slot.particles,
                  [](const OnomatopoeiaParticle& particle) { return !(particle.alpha > 0.0f); });
    if (slot.counter % slot.interval == 0 && slot.remaining > 0) {
        Emit(slot);
    }
    slot.counter += 1;
    // A negative count from the page has nothing to emit either.
    if (slot.remaining <= 0 && slot.particles.empty()) {
        StopOnomatopoeia(index);
    }
}

} // namespace

bool StartOnomatopoeia(int uid, const char* file, int num, int inter, int ctrX, int ctrY, int width,
                       int height) {
    for (int index = kOnomatopoeiaSlots - 1; index >= 0; --index) {
        OnomatopoeiaSlot& slot = slots[index];
        if (slot.active) {
            continue;
        }
        slot.uid = uid;
        slot.active = true;
        slot.counter = 0;
        slot.remaining = num;
        // An interval of 0 would divide by zero; it emits every tick instead.
        slot.interval = inter == 0 ? 1 : inter;
        slot.centreX = ctrX;
        slot.centreY = ctrY;
        slot.width = width;
        slot.height = height;
        slot.particles.clear();
        const std::string path = Utf8ToCp932(".\\graphic\\擬音\\") + file;
        slot.picture = LoadGraph(path.c_str());
        return true;
    }
    return false;
}

void StopOnomatopoeia(int slot) {
    if (slot < 0 || slot >= kOnomatopoeiaSlots || !slots[slot].active) {
        return;
    }
    slots[slot].particles.clear();
    DeleteGraph(slots[slot].picture);
    slots[slot].picture = -1;
    slots[slot].active = false;
}

void ClearOnomatopoeia() {
    for (OnomatopoeiaSlot& slot : slots) {
        slot.active = false;
        slot.particles.clear();
    }
}

void UpdateOnomatopoeia() {
    for (int index = 0; index < kOnomatopoeiaSlots; ++index) {
        if (slots[index].active) {
            UpdateSlot(slots[index], index);
        }
    }
}

void DrawOnomatopoeia() {
    for (const OnomatopoeiaSlot& slot : slots) {
        if (!slot.active) {
            continue;
        }
        int width = 0;
        int height = 0;
        GetGraphSize(slot.picture, &width, &height);
        for (const OnomatopoeiaParticle& particle : slot.particles) {
            SetDrawBlendMode(kBlendAlpha, static_cast<int>(particle.alpha * 255.0f));
            DrawRotaGraph2(particle.x, particle.y, width / 2, height / 2, 1.0, 0.0, slot.picture,
                           TRUE);
        }
    }
    SetDrawBlendMode(kBlendNone, 0);
}

const OnomatopoeiaSlot& GetOnomatopoeiaSlot(int slot) {
    return slots[std::clamp(slot, 0, kOnomatopoeiaSlots - 1)];
}

void ResetOnomatopoeia() {
    for (OnomatopoeiaSlot& slot : slots) {
        slot = OnomatopoeiaSlot{};
    }
}
