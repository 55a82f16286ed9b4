#pragma once
// Identity of a scene object. Ids are never reused within a process, so a stale id simply finds
// nothing; this is how tweens and other long-lived references notice a destroyed target.

#include <cstdint>

namespace engine {

using ObjectId = std::uint64_t;
inline constexpr ObjectId kNoObject = 0;

}  // namespace engine
