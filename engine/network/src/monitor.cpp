/*
 * Copies control files out raw and measures how long Locks.dat is held. The total lives in a
 * special record of Locks.dat itself: StartTiming adds it, each WriteBack of that file increases
 * it, TakeTime reads and resets it, and StopTiming removes it. Every entry point repeats its step
 * while the lock-conflict question says to retry.
 */
#include "network/monitor.h"

#include <cstring>

#include "frame/byte_order.h"
#include "frame/warnings.h"
#include "network/control_file_format.h"

namespace k8::network {
namespace {

// The index of the timing record in the held Locks.dat, or -1.
long TimingRecord(const ControlFile& locks) {
  for (size_t i = 0; i < locks.RecordCount(); ++i) {
    if (DecodeLock(locks.Record(i)).user == locks::kTimingUser) return static_cast<long>(i);
  }
  return -1;
}

// Runs the step until it succeeds or the lock-conflict question gives up.
template <typename Step>
bool UntilDone(Session& session, NetworkSession& network, Step step) {
  // The step may run several times, so it must be able to start over. AskToRetry refuses at once
  // when no conflict is flagged, which ends the loop after other errors.
  for (;;) {
    if (step()) return true;
    if (!network.AskToRetry(session)) return false;
  }
}

}  // namespace

bool ReadControlFile(Session& session, NetworkSession& network, ControlFile& file, char* buffer,
                     int16_t bufferSize, int16_t* copied) {
  if (copied) *copied = 0;
  return UntilDone(session, network, [&] {
    return network.WithFile(session, file, false, [&] {
      const size_t size = file.image().size();
      // The negative size is tested first, since a cast would turn -1 into a huge limit. Passing
      // the test also means the size fits the int16_t result. A null buffer is refused even for an
      // empty file.
      if (bufferSize < 0 || size > static_cast<size_t>(bufferSize) || buffer == nullptr) {
        AddMessage(session, "Monitor buffer is too small.");
        return false;
      }
      if (size > 0) std::memcpy(buffer, file.image().data(), size);
      if (copied) *copied = static_cast<int16_t>(size);
      return true;
    });
  });
}

bool StartTiming(Session& session, NetworkSession& network) {
  return UntilDone(session, network, [&] {
    return network.WithFile(session, network.locks(), true, [&] {
      // Starting twice keeps the existing record and its total.
      if (TimingRecord(network.locks()) < 0) {
        EncodeLock(LockRecord{0, 0, locks::kTimingUser, 0, 0}, network.locks().AppendRecord());
      }
      return true;
    });
  });
}

bool StopTiming(Session& session, NetworkSession& network) {
  return UntilDone(session, network, [&] {
    return network.WithFile(session, network.locks(), true, [&] {
      RemoveLocks(network.locks(), pattern::kUser, LockRecord{0, 0, locks::kTimingUser, 0, 0});
      return true;
    });
  });
}

bool TakeTime(Session& session, NetworkSession& network, int32_t* milliseconds) {
  *milliseconds = 0;
  return UntilDone(session, network, [&] {
    return network.WithFile(session, network.locks(), true, [&] {
      const long at = TimingRecord(network.locks());
      // Without a timing record the call succeeds and the answer stays 0.
      if (at < 0) return true;
      uint8_t* record = network.locks().Record(static_cast<size_t>(at));
      *milliseconds = static_cast<int32_t>(ReadLE32(record + locks::kRowOffset));
      // The next reading counts from here. A WriteBack of this hold adds its own duration to the
      // zero.
      WriteLE32(record + locks::kRowOffset, 0);
      return true;
    });
  });
}

}  // namespace k8::network
