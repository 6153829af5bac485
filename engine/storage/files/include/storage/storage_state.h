// The storage subsystem's engine-wide state: the open-file registry and the engine-wide settings
// and replaceable procedures of the table files. It lives in k8::Engine() (its open-file part)
// and is shared by every session and table.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/engine_state.h"

namespace k8 {

class PhysicalFile;
class TableMemo;

// Stages of a long table operation reported through the progress procedure.
enum class ProgressStage : uint8_t { kStart, kStep, kEnd };

// The damaged-database procedure: shows the "Database Error" box for code by default.
using DatabaseErrorProc = void (*)(uint16_t code, uint16_t location);
// Progress of a long operation: code 11 packing, 1 and 2 index builds. Default: nothing.
using ProgressProc = void (*)(ProgressStage stage, int16_t code, int32_t value);
// Makes the memo object of a table (its ".DBT" companion) for a data-file version of 0x83 or
// 0x8B, given the table file's path; installed by the memo file module. Without one, tables have
// no memo object.
using MemoFactory = std::unique_ptr<TableMemo> (*)(std::string_view tableFile, uint8_t version);

struct StorageState : EnginePart {
  StorageState();
  ~StorageState() override;

  // Every constructed PhysicalFile, in construction order (initial capacity 32).
  std::vector<PhysicalFile*> openFiles;
  // Deleted records count as visible (only while an index is built).
  bool showDeleted = false;
  DatabaseErrorProc databaseError = nullptr;
  ProgressProc progress = nullptr;
  MemoFactory memoFactory = nullptr;
  // Records read into a table's record buffer, for statistics and benchmarks.
  uint64_t recordsRead = 0;
  // Counts the changes this process makes to files (writes, truncations, creations, the
  // journal's commits and rollbacks). A table's read-ahead window is used only while the count
  // is the one it was filled at, so no write of any table object, journal or session is missed.
  uint64_t fileChanges = 0;
  // The first eight characters of the last unique work-file name.
  std::string previousWorkName;
  // The change counter of every file name kept in memory by some reader (storage/file_versions.h).
  std::unordered_map<std::string, uint64_t> fileVersions;
};

// Created on first use inside the engine state.
StorageState& Storage();

// A file of this process changes: every read-ahead window is stale.
inline void NoteFileChange() { ++Storage().fileChanges; }

}  // namespace k8
