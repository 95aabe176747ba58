// The two-input control surface: one output over the whole scaled square of
// two inputs, the other inputs held at their crisp values.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "inference/compiled_engine.h"
#include "inference/control_surface.h"

namespace nevra {

constexpr int kSurface2DSamples = kSurfaceSamples * kSurfaceSamples;

// Leaves the elements a vector adds uninitialised. compute_surface_2d writes
// every sample from the thread that computes its row; a grid zeroed first
// on the calling thread would have each of those threads pull its lines out
// of the caller's cache, a fifth of a surface's time on eight threads.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Row-major samples: samples[y * 255 + x] is scaled_outputs[output] with
// scaled_inputs[column_input] = x and scaled_inputs[row_input] = y
// (NO_OUTPUT when nothing fires). Surface2D(n) holds n samples not yet
// set.
using Surface2D = std::vector<std::int16_t, UninitialisedAllocator<std::int16_t>>;

// Every sample equals what evaluate_scaled gives a copy of st in which the
// inputs in use other than the two axes are converted from st.crisp_inputs
// (as compute_surface converts them) and the two axes hold the sample's
// values. st is not changed. threads: 0 = one per hardware thread, 1 = the
// calling thread only; rows are shared out among the threads.
// Throws std::invalid_argument unless 0 <= column_input, row_input < 8 are
// different and 0 <= output < 4.
Surface2D compute_surface_2d(const KnowledgeBase& kb, const InferenceState& st, int column_input,
                             int row_input, int output, int threads = 0);
// The same on an engine compiled from the knowledge base (engine_cache.h
// keeps one between calls).
Surface2D compute_surface_2d(const CompiledEngine& engine, const InferenceState& st,
                             int column_input, int row_input, int output, int threads = 0);

// The grid as CSV: 255 lines of 255 samples, rows the row input's scaled
// values from 0, an empty field where there is no output (the form of
// nevra-cli surface --csv and of the 2-D window's CSV export).
std::string surface_2d_csv(const Surface2D& samples);

}  // namespace nevra
