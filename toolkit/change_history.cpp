/*
 * Keeps a deque of before/after snapshots and a count of undone steps at its tail. A new record
 * cuts that tail and appends, while undo and redo move only the count and copy a snapshot back
 * through restore. State numbers travel with the snapshots, so restore can compare states without
 * comparing their contents.
 */
#include "toolkit/change_history.h"

#include <utility>

namespace nevra {

void ChangeHistory::clear() {
  steps_.clear();
  undone_ = 0;
  current_state_ = saved_state_ = next_state_++;
}

void ChangeHistory::record(std::string name, const KnowledgeBase& before,
                           const KnowledgeBase& after) {
  steps_.resize(steps_.size() - undone_);
  undone_ = 0;
  const unsigned after_state = next_state_++;
  steps_.push_back(Step{std::move(name), std::make_unique<const KnowledgeBase>(before),
                        std::make_unique<const KnowledgeBase>(after), current_state_, after_state});
  current_state_ = after_state;
  if (steps_.size() > kMaxSteps) steps_.pop_front();
}

std::string ChangeHistory::undo_name() const {
  return can_undo() ? steps_[steps_.size() - undone_ - 1].name : std::string();
}

std::string ChangeHistory::redo_name() const {
  return can_redo() ? steps_[steps_.size() - undone_].name : std::string();
}

void ChangeHistory::undo(KnowledgeBase& kb) {
  if (!can_undo()) return;
  ++undone_;
  // With 5 steps and undone_ just raised to 1, this is index 4, the newest.
  const Step& step = steps_[steps_.size() - undone_];
  restore(*step.before, step.before_state, kb);
}

void ChangeHistory::redo(KnowledgeBase& kb) {
  if (!can_redo()) return;
  const Step& step = steps_[steps_.size() - undone_];
  // Lowered only after the lookup: with 5 steps and 2 undone, redo takes index 3.
  --undone_;
  restore(*step.after, step.after_state, kb);
}

void ChangeHistory::restore(const KnowledgeBase& snapshot, unsigned state, KnowledgeBase& kb) {
  kb = snapshot;
  current_state_ = state;
  // The flag copied from the snapshot may predate a save, so it is worked out anew.
  kb.modified = current_state_ == saved_state_ ? 0 : 1;
}

}  // namespace nevra
