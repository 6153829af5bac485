// The step of a walk through an index after an update emptied its path, shared by the NDX and
// NTX indexes: the position found again by key (Regained) decides where next and previous go.
#pragma once

namespace k8 {

// What finding the current entry again by its key and record gave.
enum class Regained {
  kOnEntry,      // on the entry of the current record
  kBeforeEntry,  // the record left its place: on the entry after the gap
  kPastLast,     // the gap is past the last entry: on the last entry
  kNoEntry,      // the index holds no entry
  kFailed,       // damage or a file failure
};

// Moves one entry forward or back from the regained position. step(forward) moves one entry
// (false at the end, the position kept), hasPath() tells whether a position is held, take()
// makes the entry at the position current. Sets *atEnd (*atStart) when there is no further
// entry. True when moved.
template <class Step, class HasPath, class Take>
bool StepFromRegained(Regained state, bool forward, Step step, HasPath hasPath, Take take,
                      bool* atStart, bool* atEnd) {
  bool moved = false;
  switch (state) {
    case Regained::kFailed:
      return false;
    case Regained::kNoEntry:
      *atStart = *atEnd = true;
      return false;
    case Regained::kOnEntry:
      moved = step(forward);
      break;
    case Regained::kBeforeEntry:
      // The entry after the gap is next, the one before it previous.
      moved = forward || step(false);
      if (!moved && hasPath()) take();
      break;
    case Regained::kPastLast:
      // Positioned on the last entry, which lies before the gap.
      moved = !forward;
      break;
  }
  if (!moved && hasPath()) (forward ? *atEnd : *atStart) = true;
  return moved;
}

}  // namespace k8
