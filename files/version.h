// The version text that files and banners carry.
#pragma once

namespace nevra {

inline constexpr const char* kNevraVersion = "1.02";

}  // namespace nevra
