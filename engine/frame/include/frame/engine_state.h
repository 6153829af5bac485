// The engine-wide state: exists once per loaded library.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "frame/session.h"

namespace k8 {

// Open-mode values of the engine's files.
constexpr uint8_t kOpenModeReadWrite = 2;         // read/write, compatibility sharing
constexpr uint8_t kOpenModeReadWriteShared = 0x42;  // read/write, deny none
constexpr uint8_t kOpenModeReadOnly = 0;

// Engine-wide state a higher subsystem keeps (the relational-operator table, the open-file
// registry). The engine state owns it.
struct EnginePart {
  virtual ~EnginePart() = default;
};

struct EngineState {
  std::vector<HANDLE16> sessions;  // live sessions in creation order
  // The open mode the engine uses for table and index files; set by the last DB_INIT/DBNET_INIT.
  uint8_t defaultOpenMode = kOpenModeReadWrite;
  // The session that the storage layer charges file messages to (set before tables are opened).
  HANDLE16 currentUser = 0;
  // Whether the platform's region locking is used (switched off while an index is built).
  bool regionLocking = true;
  std::unique_ptr<EnginePart> operatorTable;
  std::unique_ptr<EnginePart> openFiles;
  bool notifyClassRegistered = false;
};

// Created on first use; lives until the library is unloaded.
EngineState& Engine();

// The class name of the sessions' own notify windows.
constexpr const char* kNotifyClassName = "K8 DB Notify Class";

}  // namespace k8
