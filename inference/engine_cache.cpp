/*
 * Compiles on first use or when kb differs from the stored copy.
 */
#include "inference/engine_cache.h"

namespace nevra {

EngineCache::EngineCache(CompiledEngine::Kernels kernels) : kernels_(kernels) {}

const CompiledEngine& EngineCache::engine_for(const KnowledgeBase& kb) {
  if (!compiled_ || !(compiled_->kb == kb)) {
    // If compiling throws, the old engine stays in place.
    compiled_ = std::make_unique<Compiled>(kb, kernels_);
    ++compilations_;
  }
  return compiled_->engine;
}

}  // namespace nevra
