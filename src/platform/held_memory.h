// The one budget for the memory that pictures, sounds and fonts hold, and what each of
// them holds against it.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// What pictures, sounds and fonts may hold at once. A story's pictures are the size of
// an 800 x 600 screen or smaller (2.4 MB each as held) and its sounds effects of seconds,
// so a scene holds tens of megabytes; past this a picture or a sound is refused as a
// damaged file is, so that content of huge pictures (each as large as one may be) cannot
// take the machine's memory, picture after picture.
inline constexpr size_t kHeldMemoryBudget = size_t{512} << 20;

// Memory held against the budget by one picture, sound or font; given back when this is
// destroyed or released. It moves with what holds it; a copy holds nothing (the loaders
// never copy what they load; a test may copy a picture to compare it).
class HeldMemory {
  public:
    HeldMemory() = default;
    HeldMemory(HeldMemory&& other) noexcept;
    HeldMemory& operator=(HeldMemory&& other) noexcept;
    HeldMemory(const HeldMemory& /*other*/) {}
    HeldMemory& operator=(const HeldMemory& other);
    ~HeldMemory();

    // Holds bytes more when the budget has room for them; false, holding nothing more,
    // when it has not.
    bool Take(size_t bytes);
    // Holds bytes more whatever the budget says, for memory that is in use already and
    // cannot be refused.
    void Add(size_t bytes);
    // Gives back everything held.
    void Release();
    size_t Bytes() const { return bytes_; }

  private:
    size_t bytes_ = 0;
};

// What all pictures, sounds and fonts hold now.
size_t HeldMemoryTotal();

// Take for the file shown as shownPath (UTF-8, as messages show it), with one line on
// standard error that names the file when the budget has no room.
bool TakeForFile(HeldMemory* held, size_t bytes, const std::string& shownPath);

} // namespace platform
