// Keeps a compiled engine between evaluations until the knowledge base
// changes, so that a window or a batch evaluating one knowledge base many
// times compiles it once.
#pragma once

#include <memory>

#include "inference/compiled_engine.h"

namespace nevra {

class EngineCache {
 public:
  explicit EngineCache(CompiledEngine::Kernels kernels = CompiledEngine::Kernels::kBest);

  // An engine for kb as it stands now. The engine compiled by an earlier
  // call is returned again when kb equals (operator==) the copy that engine
  // was compiled from; otherwise kb is copied and compiled afresh. The
  // engine works on the cache's own copy, so later edits of kb cannot reach
  // it; the reference stays valid until the next call or the cache's end.
  // Not for concurrent use: give each thread its own cache (the engine
  // itself may be shared once returned).
  const CompiledEngine& engine_for(const KnowledgeBase& kb);

  // How many times engine_for has compiled: a figure for tests and tuning.
  int compilations() const { return compilations_; }

 private:
  struct Compiled {
    explicit Compiled(const KnowledgeBase& source, CompiledEngine::Kernels kernels)
        : kb(source), engine(kb, kernels) {}
    KnowledgeBase kb;  // declared first: the engine refers to it
    CompiledEngine engine;
  };
  CompiledEngine::Kernels kernels_;
  std::unique_ptr<Compiled> compiled_;
  int compilations_ = 0;
};

}  // namespace nevra
