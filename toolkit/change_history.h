// The undo history of the program's knowledge base. Every committed change
// (an editor's OK or Store, an import) is one step, kept as snapshots of the
// knowledge base before and after it: the knowledge base is one plain
// block, so a snapshot is exact and restoring it cannot half-fail.
//
// The history also knows which state is the one last saved to or read from
// the file, so that undoing back to it clears the modified mark again.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "kb/knowledge_base.h"

namespace nevra {

class ChangeHistory {
 public:
  // The oldest steps are dropped beyond this many.
  static constexpr std::size_t kMaxSteps = 100;

  // Forgets every step: the knowledge base as it is now (after New, Open,
  // Close) is the saved state.
  void clear();

  // Records the change `name` that took the knowledge base from `before` to
  // `after`. The steps that could have been redone are dropped.
  void record(std::string name, const KnowledgeBase& before, const KnowledgeBase& after);

  bool can_undo() const { return undone_ < steps_.size(); }
  bool can_redo() const { return undone_ > 0; }
  // The name of the step Undo / Redo would take ("Edit Rules"); "" when
  // there is none.
  std::string undo_name() const;
  std::string redo_name() const;

  // Puts the state before the last step / after the next undone step into
  // kb and sets kb.modified to whether that state differs from the saved
  // one. Does nothing when there is no such step.
  void undo(KnowledgeBase& kb);
  void redo(KnowledgeBase& kb);

  // The present state has been written to the knowledge base's file.
  void mark_saved() { saved_state_ = current_state_; }

 private:
  struct Step {
    std::string name;
    std::unique_ptr<const KnowledgeBase> before, after;
    unsigned before_state, after_state;  // numbers of the two states
  };
  void restore(const KnowledgeBase& snapshot, unsigned state, KnowledgeBase& kb);

  // Oldest first; the last `undone_` steps have been undone and can be redone.
  std::deque<Step> steps_;
  std::size_t undone_ = 0;
  // Every state the knowledge base passes through by a step gets a new
  // number, so the saved state is recognised wherever Undo and Redo lead.
  unsigned next_state_ = 1;
  unsigned current_state_ = 0;
  unsigned saved_state_ = 0;
};

}  // namespace nevra
