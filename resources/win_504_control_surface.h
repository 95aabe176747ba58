// Control ids of the Control Surface window (WIN_504).
#pragma once

namespace nevra {

constexpr int kSurfaceWindowId = 504;

namespace surface_window {
constexpr int kClose = 1;
}  // namespace surface_window

}  // namespace nevra
