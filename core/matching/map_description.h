#pragma once

#include <string>

namespace cuewright {

// What a map does, in words the user can check: "scale 0.959041 (23.976 to
// 25 fps), offset +1.250 s"; the frame rates only when the scale is a change
// of frame rate (frame_rate_change).
std::string map_description(double scale, double offset);

}  // namespace cuewright
