// The transaction journal over a file of 200,000 records of 64 bytes: recording and committing a
// transaction of 100,000 record updates, and reading a record inside a transaction that holds
// 1,000, 10,000 or 100,000 recorded pieces (the interval map keeps that logarithmic), in rows
// (records) per second. The commit is measured as it was (the pieces written) and crash-safe
// (a redo journal written and flushed first, the file flushed, the journal deleted); the target
// is at most 1.3 times the time of the former. For comparison: the same updates written
// straight to the file, a read outside any transaction, and a read that scans every recorded
// entry as a journal without the interval map would.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "frame/engine_state.h"
#include "storage/journal.h"
#include "storage/journal_pieces.h"
#include "storage/physical_file.h"

namespace {

constexpr uint32_t kRecordSize = 64;
constexpr uint32_t kRecords = 200000;
constexpr int kUpdates = 100000;

struct BenchFile {
  BenchFile() {
    directory = (std::filesystem::temp_directory_path() / "k8-journal-bench").string();
    std::filesystem::create_directories(directory);
    path = directory + "/RECORDS.DBF";
    committed = directory + "/COMMITTED.DBF";
    user = DB_INIT("BENCH", K8Init_SingleUser);
    DB_ENABLEERRORHANDLING(user, 0);
    k8::Engine().currentUser = user;
    for (const std::string& name : {path, committed}) {
      k8::PhysicalFile file(name, k8::kOpenModeReadWrite);
      file.Create(1);
      std::vector<uint8_t> bytes(size_t{kRecords} * kRecordSize, '.');
      file.WriteAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
      file.Close();
    }
  }
  ~BenchFile() {
    DB_EXIT(user);
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
  }
  std::string directory;
  std::string path;       // never committed to, so its records stay "."
  std::string committed;  // the commit benchmark's
  K8USER user = 0;
};

BenchFile& Bench() {
  static BenchFile bench;
  return bench;
}

// Distinct record numbers in a random order.
std::vector<uint32_t> ShuffledRecords(uint32_t seed) {
  std::vector<uint32_t> records(kRecords);
  std::iota(records.begin(), records.end(), 0);
  std::mt19937 random(seed);
  std::shuffle(records.begin(), records.end(), random);
  return records;
}

// A transaction over the file; Update records `pieces` distinct records, keeping the records
// not updated for reads that need the disk.
struct Transaction {
  explicit Transaction(const std::string& path) : file(path, k8::kOpenModeReadWrite) {
    file.Open(1);
    ok = journal.Enter(file);
  }
  void Update(int pieces, uint32_t seed) {
    std::vector<uint32_t> records = ShuffledRecords(seed);
    updated.assign(records.begin(), records.begin() + pieces);
    untouched.assign(records.begin() + pieces, records.end());
    uint8_t record[kRecordSize];
    std::fill(std::begin(record), std::end(record), 'u');
    for (uint32_t n : updated) {
      file.WriteAt(n * kRecordSize, record, kRecordSize);
      ok = ok && file.error() == 0;
    }
  }
  k8::Journal journal;
  k8::PhysicalFile file;
  std::vector<uint32_t> updated;
  std::vector<uint32_t> untouched;
  bool ok = false;
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RecordUpdates(benchmark::State& state) {
  uint32_t seed = 1;
  for (auto _ : state) {
    Transaction transaction(Bench().path);
    auto start = std::chrono::steady_clock::now();
    transaction.Update(kUpdates, seed++);
    state.SetIterationTime(Seconds(start));
    if (!transaction.ok) state.SkipWithError("recording failed");
  }
  state.counters["rows_per_second"] = benchmark::Counter(
      static_cast<double>(kUpdates), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Commit(benchmark::State& state) {
  uint32_t seed = 100;
  for (auto _ : state) {
    auto transaction = std::make_unique<Transaction>(Bench().committed);
    transaction->Update(kUpdates, seed++);
    if (!transaction->ok) state.SkipWithError("recording failed");
    auto start = std::chrono::steady_clock::now();
    if (!transaction->journal.Commit()) state.SkipWithError("commit failed");
    state.SetIterationTime(Seconds(start));
    state.counters["pieces"] = static_cast<double>(transaction->journal.pieces(1).size());
  }
  state.counters["rows_per_second"] = benchmark::Counter(
      static_cast<double>(kUpdates), benchmark::Counter::kIsIterationInvariantRate);
}

// The same commit made crash-safe: the pieces saved and flushed in a redo journal first, the
// file flushed after, the journal deleted (as DB_COMMITWORK does for tables of a catalog).
void BM_CommitCrashSafe(benchmark::State& state) {
  uint32_t seed = 100;
  const std::vector<std::string> redo = {Bench().directory + "/RECORDS.k8r"};
  for (auto _ : state) {
    auto transaction = std::make_unique<Transaction>(Bench().committed);
    transaction->Update(kUpdates, seed++);
    if (!transaction->ok) state.SkipWithError("recording failed");
    auto start = std::chrono::steady_clock::now();
    if (!transaction->journal.Commit(redo)) state.SkipWithError("commit failed");
    state.SetIterationTime(Seconds(start));
  }
  state.counters["rows_per_second"] = benchmark::Counter(
      static_cast<double>(kUpdates), benchmark::Counter::kIsIterationInvariantRate);
}

enum class Order { kRandom, kFile };

// The same 100,000 updates written straight to the file, outside any transaction, for
// comparison with the commit.
void BM_UpdatesOutside(benchmark::State& state) {
  k8::PhysicalFile file(Bench().committed, k8::kOpenModeReadWrite);
  file.Open(1);
  uint8_t record[kRecordSize];
  std::fill(std::begin(record), std::end(record), 'o');
  uint32_t seed = 200;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint32_t> records = ShuffledRecords(seed++);
    records.resize(kUpdates);
    state.ResumeTiming();
    for (uint32_t n : records) file.WriteAt(n * kRecordSize, record, kRecordSize);
    if (file.error() != 0) state.SkipWithError("write failed");
  }
  state.counters["rows_per_second"] = benchmark::Counter(
      static_cast<double>(kUpdates), benchmark::Counter::kIsIterationInvariantRate);
}

// One record read inside the transaction: an updated record comes from the pieces alone, an
// untouched one from the disk with the pieces looked up around it. In random order every read
// walks a cold path of the map once it outgrows the caches; in file order the path stays warm.
void ReadInside(benchmark::State& state, bool updated, Order readOrder) {
  Transaction transaction(Bench().path);
  transaction.Update(static_cast<int>(state.range(0)), 7);
  if (!transaction.ok) state.SkipWithError("recording failed");
  const std::vector<uint32_t>& records = updated ? transaction.updated : transaction.untouched;
  std::vector<uint32_t> order(records.begin(), records.end());
  if (readOrder == Order::kRandom) {
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
  } else {
    std::sort(order.begin(), order.end());
  }
  uint8_t record[kRecordSize];
  size_t next = 0;
  for (auto _ : state) {
    transaction.file.ReadAt(order[next] * kRecordSize, record, kRecordSize);
    benchmark::DoNotOptimize(record);
    if (++next == order.size()) next = 0;
  }
  if (record[0] != (updated ? 'u' : '.')) state.SkipWithError("wrong bytes read");
  state.counters["pieces"] = static_cast<double>(transaction.journal.pieces(1).size());
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReadUpdatedRecordInside(benchmark::State& state) {
  ReadInside(state, true, Order::kRandom);
}
void BM_ReadUpdatedRecordInsideInFileOrder(benchmark::State& state) {
  ReadInside(state, true, Order::kFile);
}
void BM_ReadUntouchedRecordInside(benchmark::State& state) {
  ReadInside(state, false, Order::kRandom);
}

// For comparison, what a read costs when it scans every recorded entry in recording order, as
// a journal without the interval map does (the entries only, no disk read).
void BM_ScanOfEveryEntry(benchmark::State& state) {
  struct Entry {
    uint32_t position;
    uint32_t offset;
    uint16_t length;
  };
  std::vector<uint32_t> records = ShuffledRecords(7);
  std::vector<Entry> entries;
  for (int64_t i = 0; i < state.range(0); ++i) {
    entries.push_back(Entry{records[i] * kRecordSize, static_cast<uint32_t>(i) * kRecordSize,
                            static_cast<uint16_t>(kRecordSize)});
  }
  std::vector<uint8_t> data(entries.size() * kRecordSize, 'u');
  uint8_t record[kRecordSize];
  size_t next = 0;
  for (auto _ : state) {
    const uint32_t position = records[next] * kRecordSize;
    for (const Entry& entry : entries) {
      const uint32_t from = std::max(entry.position, position);
      const uint32_t to = std::min(entry.position + entry.length, position + kRecordSize);
      if (from < to) {
        std::memcpy(record + (from - position), &data[entry.offset + (from - entry.position)],
                    to - from);
      }
    }
    benchmark::DoNotOptimize(record);
    if (++next == entries.size()) next = 0;
  }
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same read outside any transaction, for comparison.
void BM_ReadRecordOutside(benchmark::State& state) {
  k8::PhysicalFile file(Bench().path, k8::kOpenModeReadWrite);
  file.Open(1);
  std::vector<uint32_t> order = ShuffledRecords(5);
  uint8_t record[kRecordSize];
  size_t next = 0;
  for (auto _ : state) {
    file.ReadAt(order[next] * kRecordSize, record, kRecordSize);
    benchmark::DoNotOptimize(record);
    if (++next == order.size()) next = 0;
  }
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_RecordUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Commit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitCrashSafe)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdatesOutside)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUpdatedRecordInside)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ReadUpdatedRecordInsideInFileOrder)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ReadUntouchedRecordInside)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ScanOfEveryEntry)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ReadRecordOutside);

}  // namespace

BENCHMARK_MAIN();
