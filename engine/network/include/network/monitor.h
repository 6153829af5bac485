// Monitor reads of the control files and the lock-time accounting of the timing record.
#pragma once
#include <cstdint>

#include "frame/session.h"
#include "network/network_session.h"

namespace k8::network {

// Copies the raw image of the file into the buffer; *copied is 0 unless it succeeds. A file
// larger than the buffer adds "Monitor buffer is too small.".
bool ReadControlFile(Session& session, NetworkSession& network, ControlFile& file, char* buffer,
                     int16_t bufferSize, int16_t* copied);

// DBNET_STARTTIMING: the timing record (type 0, user -1, table 0, row 0) is placed when there
// is none; from then on every write-back of Locks.dat adds its hold time to it.
bool StartTiming(Session& session, NetworkSession& network);
// DBNET_STOPTIMING: the timing record goes.
bool StopTiming(Session& session, NetworkSession& network);
// DBNET_GETTIME: the milliseconds accumulated since the last call (0 without a timing record),
// then reset to 0. False on a failure.
bool TakeTime(Session& session, NetworkSession& network, int32_t* milliseconds);

}  // namespace k8::network
