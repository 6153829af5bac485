// The journal as a journaled PhysicalFile sees it: overlay reads against a model, sizes inside
// the transaction, commit, forgetting, registration and its failures, giving files back.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "journal_fixture.h"
#include "storage/journal.h"
#include "storage/journal_pieces.h"

namespace {

using k8::Journal;
using k8::PhysicalFile;
using k8test::Bytes;
using k8test::BytesOf;
using k8test::RandomBytes;
using k8test::ReadBytes;
using k8test::WriteBytes;
namespace file_error = k8::file_error;

constexpr uint8_t kMode = k8::kOpenModeReadWrite;
constexpr int kUnknown = -1;  // model byte that neither the disk nor a write supplies

// What a file should hold: its bytes, kUnknown where nothing was ever written.
class FileModel {
 public:
  explicit FileModel(const Bytes& disk) : bytes_(disk.begin(), disk.end()) {}
  void Write(uint32_t position, const Bytes& data) {
    // Growing marks everything from the old end as kUnknown before the copy fills in the written
    // part. On a 6000-byte disk, 40 bytes at 7000 give size 7040 and leave 6000..6999 unknown.
    // Pass at least one byte: an empty write past the end would still grow the model, while the
    // ZeroCountFarOut case expects the file to keep its size.
    if (bytes_.size() < position + data.size()) bytes_.resize(position + data.size(), kUnknown);
    std::copy(data.begin(), data.end(), bytes_.begin() + position);
  }
  // A read inside the transaction: "?" for every unknown byte.
  Bytes Read(uint32_t position, uint32_t count) const {
    Bytes out(count, '?');
    for (uint32_t i = 0; i < count; ++i) {
      if (position + i < bytes_.size() && bytes_[position + i] != kUnknown) {
        out[i] = static_cast<uint8_t>(bytes_[position + i]);
      }
    }
    return out;
  }
  // The file after commit: the gaps the writes skipped read as zeros.
  Bytes Committed() const {
    Bytes out(bytes_.size());
    for (size_t i = 0; i < bytes_.size(); ++i) out[i] = bytes_[i] == kUnknown ? 0 : bytes_[i];
    return out;
  }
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }

 private:
  // Held as int because kUnknown, -1, must differ from all 256 byte values.
  std::vector<int> bytes_;
};

class JournalFileTest : public k8test::JournalTest {
 protected:
  // A file on disk and a PhysicalFile open on it.
  std::unique_ptr<PhysicalFile> OpenFile(const std::string& name, const Bytes& contents) {
    WriteBytes(Path(name), contents);
    auto file = std::make_unique<PhysicalFile>(Path(name), kMode);
    file->Open(1);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and so cannot
    // be used in a function that returns one.
    EXPECT_EQ(file->error(), 0);
    return file;
  }
  static Bytes Read(PhysicalFile& file, uint32_t position, uint32_t count) {
    // Starts as zeros, so a tail that ReadAt left untouched would differ from the "?" the tests
    // expect there.
    Bytes out(count);
    file.ReadAt(position, out.data(), count);
    EXPECT_EQ(file.error(), 0);
    return out;
  }
  static void Write(PhysicalFile& file, uint32_t position, const Bytes& data) {
    file.WriteAt(position, data.data(), static_cast<uint32_t>(data.size()));
    EXPECT_EQ(file.error(), 0);
  }
};

TEST_F(JournalFileTest, OverlayReadsMatchAModelOverRandomWrites) {
  std::mt19937 random(7);
  // RandomBytes draws from 'A' to 'z', which excludes both '?' and 0, so filler can never be
  // mistaken for a disk or written byte.
  const Bytes disk = RandomBytes(random, 6000);
  auto file = OpenFile("DATA.DBF", disk);
  // Declared after the file and therefore destroyed before it, while the PhysicalFile that entered
  // it still exists.
  Journal journal;
  ASSERT_TRUE(journal.Enter(*file));
  ASSERT_TRUE(file->journaled());
  FileModel model(disk);

  // Writes may start up to 3000 bytes past the 6000-byte disk, so the run covers overlays,
  // extensions and gaps.
  std::uniform_int_distribution<uint32_t> position(0, 9000);
  std::uniform_int_distribution<uint32_t> shortLength(1, 200);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int step = 0; step < 3000; ++step) {
    const int roll = percent(random);
    // Rolls 0..54 write and the rest read. Roll 0 alone, about one step in a hundred, takes the
    // oversized length.
    if (roll < 55) {
      // Now and then a write larger than a data block.
      const uint32_t length =
          roll == 0 ? k8::JournalData::kBlockCapacity + 999 : shortLength(random);
      const uint32_t at = position(random);
      const Bytes data = RandomBytes(random, length);
      Write(*file, at, data);
      model.Write(at, data);
    } else {
      const uint32_t at = position(random) + 1000;
      // Even counts from 2 to 400, up to twice the longest short write, so that one read can cross
      // several pieces and the disk bytes between them.
      const uint32_t count = shortLength(random) * 2;
      ASSERT_EQ(Read(*file, at, count), model.Read(at, count)) << "step " << step;
      EXPECT_EQ(file->lastTransferCount(), count);
    }
    // Holds at steps 0, 250 and so on up to 2750. The model's size already includes the writes,
    // while the disk must still equal its starting bytes.
    if (step % 250 == 0) {
      EXPECT_EQ(file->FileSize(), model.size());
      ASSERT_EQ(ReadBytes(Path("DATA.DBF")), disk) << "the disk changed before commit";
    }
  }
  EXPECT_EQ(file->FileSize(), model.size());
  ASSERT_TRUE(journal.Commit());
  // Read through a separate stream and without GiveBack, so Commit alone must have brought the
  // bytes to the file.
  EXPECT_EQ(ReadBytes(Path("DATA.DBF")), model.Committed());
}

struct SizeCase {
  const char* name;
  uint32_t diskSize;
  std::vector<std::pair<uint32_t, uint32_t>> writes;  // position, count
  uint32_t size;                                      // inside the transaction afterwards
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class JournalSizeTest : public JournalFileTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(JournalSizeTest, SizeIsTheLargerOfDiskSizeAndFurthestPiece) {
  const SizeCase& c = GetParam();
  auto file = OpenFile("SIZE.DAT", Bytes(c.diskSize, 'd'));
  Journal journal;
  ASSERT_TRUE(journal.Enter(*file));
  for (const auto& [at, count] : c.writes) Write(*file, at, Bytes(count, 'w'));
  EXPECT_EQ(file->FileSize(), c.size);
  // Re-opening inside the transaction recomputes the same size from the disk and the pieces.
  file->Open(1);
  EXPECT_EQ(file->error(), 0);
  EXPECT_EQ(file->FileSize(), c.size);
  // The growth exists only in the journal: in the Extending case FileSize gives 120 while the disk
  // file stays at 100.
  EXPECT_EQ(ReadBytes(Path("SIZE.DAT")).size(), c.diskSize);
}

// The expected size is the larger of diskSize and the furthest end of a non-empty write. Extending
// gives max(100, 90 + 30) = 120. In EarlierWriteShorter the second write ends at 208 and must not
// pull the size back from 508. ZeroCountFarOut records nothing, so position 9000 does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalSizeTest,
    ::testing::Values(SizeCase{"NoWrites", 100, {}, 100}, SizeCase{"Inside", 100, {{10, 20}}, 100},
                      SizeCase{"EndingAtTheEnd", 100, {{90, 10}}, 100},
                      SizeCase{"Extending", 100, {{90, 30}}, 120},
                      SizeCase{"Appending", 100, {{100, 1}, {101, 1}}, 102},
                      SizeCase{"BeyondAGap", 100, {{500, 8}}, 508},
                      SizeCase{"EarlierWriteShorter", 100, {{500, 8}, {200, 8}}, 508},
                      SizeCase{"ZeroCountFarOut", 100, {{9000, 0}}, 100},
                      SizeCase{"EmptyFile", 0, {{0, 32}}, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalFileTest, ReadsPastTheRecordedEndAreFilledWithQuestionMarks) {
  auto file = OpenFile("Q.DAT", BytesOf("abcdef"));
  Journal journal;
  ASSERT_TRUE(journal.Enter(*file));
  EXPECT_EQ(Read(*file, 4, 6), BytesOf("ef????"));
  Write(*file, 8, BytesOf("XY"));
  // Bytes 6 and 7 are the gap between the disk's end and the write, 10 and 11 lie past the new end
  // at 10. Both kinds read as "?".
  EXPECT_EQ(Read(*file, 0, 12), BytesOf("abcdef??XY??"));
  EXPECT_EQ(file->lastTransferCount(), 12u);  // the journal delivers the full count
}

TEST_F(JournalFileTest, DestroyingTheJournalForgetsEveryWrite) {
  std::mt19937 random(11);
  const Bytes disk = RandomBytes(random, 3000);
  auto file = OpenFile("R.DAT", disk);
  // A transfer of no bytes, used only to set the position that must be back after the journal lets
  // go.
  file->ReadAt(37, nullptr, 0);  // position 37
  {
    Journal journal;
    ASSERT_TRUE(journal.Enter(*file));
    EXPECT_FALSE(file->IsOpen());  // its own handle is closed while journaled
    // The four writes fall at the start, in the middle, across the end (2990 + 40 = 3030 against
    // 3000) and beyond a gap. The size must return to 3000 as well as the contents.
    for (uint32_t at : {0u, 1500u, 2990u, 5000u}) Write(*file, at, RandomBytes(random, 40));
    journal.GiveBack();
  }
  EXPECT_EQ(ReadBytes(Path("R.DAT")), disk);
  EXPECT_FALSE(file->journaled());
  EXPECT_TRUE(file->IsOpen());
  EXPECT_EQ(file->position(), 37u);
  EXPECT_EQ(file->FileSize(), disk.size());
  EXPECT_EQ(Read(*file, 0, 10), Bytes(disk.begin(), disk.begin() + 10));
  Write(*file, 0, BytesOf("direct"));  // back on its own handle: straight to disk
  EXPECT_EQ(ReadBytes(Path("R.DAT"))[0], 'd');
}

TEST_F(JournalFileTest, GivingBackReopensOnlyOwnersThatWereOpen) {
  auto open = OpenFile("OPEN.DAT", Bytes(100, 'o'));
  open->ReadAt(90, nullptr, 0);
  WriteBytes(Path("CLOSED.DAT"), Bytes(100, 'c'));
  PhysicalFile closed(Path("CLOSED.DAT"), kMode);
  Journal journal;
  ASSERT_TRUE(journal.Enter(*open));
  ASSERT_TRUE(journal.Enter(closed));
  Write(*open, 0, Bytes(10, 'x'));
  ASSERT_TRUE(journal.Commit());
  journal.GiveBack();
  EXPECT_TRUE(open->IsOpen());
  // The journaled write ended at 10, yet the owner returns to 90, the position it had on entering.
  EXPECT_EQ(open->position(), 90u);
  EXPECT_FALSE(closed.IsOpen());
}

TEST_F(JournalFileTest, SameNameInAnotherCaseSharesTheJournalFile) {
  auto first = OpenFile("LIST.DBF", BytesOf("0123456789"));
  PhysicalFile second(Path("list.dbf"), kMode);
  second.Open(1);
  Journal journal;
  ASSERT_TRUE(journal.Enter(*first));
  ASSERT_TRUE(journal.Enter(second));
  EXPECT_EQ(journal.fileCount(), 1);
  EXPECT_EQ(second.journalFileNumber(), first->journalFileNumber());
  // Both owners share one journal file, so a piece recorded through the first overlays reads made
  // through the second.
  Write(*first, 3, BytesOf("abc"));
  EXPECT_EQ(Read(second, 0, 10), BytesOf("012abc6789"));
}

TEST_F(JournalFileTest, EnteringTwiceKeepsOneRegistration) {
  auto file = OpenFile("TWICE.DAT", BytesOf("abc"));
  Journal journal;
  ASSERT_TRUE(journal.Enter(*file));
  Write(*file, 0, BytesOf("X"));
  // The second Enter must succeed without starting the file afresh, or the recorded X would be
  // lost and the read below would give "abc".
  ASSERT_TRUE(journal.Enter(*file));
  EXPECT_EQ(journal.fileCount(), 1);
  EXPECT_EQ(Read(*file, 0, 3), BytesOf("Xbc"));
}

TEST_F(JournalFileTest, RegistrationFailures) {
  Journal journal;
  // Register reports failure as 0, which cannot clash with a file number because those start at 1.
  EXPECT_EQ(journal.Register("", nullptr), 0);
  EXPECT_EQ(journal.LastMessage(), "Empty file name in transaction.");

  PhysicalFile missing(Path("MISSING.DBF"), kMode);
  EXPECT_FALSE(journal.Enter(missing));
  EXPECT_EQ(journal.LastMessage(), "File \"" + Path("MISSING.DBF") +
                                       "\" does not exist. Transaction has been rolled back.");
  // A failed Enter leaves no trace: the file is not switched over and no slot is used up.
  EXPECT_FALSE(missing.journaled());
  EXPECT_EQ(journal.fileCount(), 0);
}

TEST_F(JournalFileTest, AtMost250FilesTakePart) {
  Journal journal;
  // Declared after the journal, so the files are destroyed first and each one that took part
  // leaves a journal that is still alive.
  std::vector<std::unique_ptr<PhysicalFile>> files;
  for (int i = 1; i <= Journal::kMaxFiles + 1; ++i) {
    files.push_back(OpenFile("F" + std::to_string(i) + ".DAT", BytesOf("x")));
  }
  for (int i = 0; i < Journal::kMaxFiles; ++i) ASSERT_TRUE(journal.Enter(*files[i])) << i;
  EXPECT_FALSE(journal.Enter(*files.back()));
  EXPECT_EQ(journal.LastMessage(), "Maximum number of files in transaction.");
  EXPECT_FALSE(files.back()->journaled());
  // The refused file keeps its own handle, unlike an accepted one, whose handle is closed while it
  // is journaled.
  EXPECT_TRUE(files.back()->IsOpen());
  // A file already taking part is still found.
  EXPECT_TRUE(journal.Enter(*files.front()));
}

TEST_F(JournalFileTest, OperationsOnAnInvalidFileNumberFail) {
  auto file = OpenFile("ONE.DAT", BytesOf("abc"));
  Journal journal;
  ASSERT_TRUE(journal.Enter(*file));
  uint8_t buffer[4] = {};
  uint32_t size = 0;
  // Only number 1 is registered. The others are the value below the first number, the one just
  // past the last file in use, and the highest number a full journal has.
  for (uint16_t number : {0, 2, 250}) {
    EXPECT_FALSE(journal.Reopen(number));
    EXPECT_FALSE(journal.Seek(number, 0));
    EXPECT_FALSE(journal.Read(number, buffer, 4));
    EXPECT_FALSE(journal.Write(number, buffer, 4));
    EXPECT_FALSE(journal.Size(number, &size));
    EXPECT_EQ(journal.LastMessage(), "Transaction file handle is invalid.");
  }
  // The rejected writes must not have landed in the one valid file either.
  EXPECT_TRUE(journal.pieces(1).empty());
}

TEST_F(JournalFileTest, AFailedJournalWriteGivesCode999WithTheJournalsMessage) {
  auto file = OpenFile("FAR.DAT", BytesOf("abc"));
  Journal journal;
  ASSERT_TRUE(journal.Enter(*file));
  // The start is 16 bytes below 4 GB, so 20 bytes would end 4 past it. A 32-bit sum would wrap to
  // 4 and look like a small write near the start. WriteAt is called directly because the Write
  // helper expects no error.
  file->WriteAt(0xFFFFFFF0u, "0123456789ABCDEFGHIJ", 20);  // would end past 4 GB
  EXPECT_EQ(file->error(), file_error::kJournal);
  EXPECT_EQ(TakeWarnings(), "Data move error. Transaction has been rolled back." +
                                k8test::kNextMessage + "Transaction error.");
  EXPECT_EQ(file->FileSize(), 3u);
}

TEST_F(JournalFileTest, AFileDestroyedInsideIsForgottenButItsPiecesAreCommitted) {
  auto kept = OpenFile("KEPT.DAT", BytesOf("kkkk"));
  auto gone = OpenFile("GONE.DAT", BytesOf("gggg"));
  {
    Journal journal;
    ASSERT_TRUE(journal.Enter(*kept));
    ASSERT_TRUE(journal.Enter(*gone));
    Write(*gone, 4, BytesOf("++"));
    Write(*kept, 0, BytesOf("K"));
    // The piece "++" has to outlive the object that wrote it, as the commit below still puts it at
    // offset 4 of GONE.DAT.
    gone.reset();  // tells the journal (Forget)
    EXPECT_EQ(journal.deferredCloseCount(), 1u);
    ASSERT_TRUE(journal.Commit());
    journal.GiveBack();
  }
  EXPECT_EQ(ReadBytes(Path("GONE.DAT")), BytesOf("gggg++"));
  EXPECT_EQ(ReadBytes(Path("KEPT.DAT")), BytesOf("Kkkk"));
  // The journal detached the survivor: its transfers reach the disk again.
  EXPECT_FALSE(kept->journaled());
  Write(*kept, 1, BytesOf("!"));
  EXPECT_EQ(ReadBytes(Path("KEPT.DAT")), BytesOf("K!kk"));
}

TEST_F(JournalFileTest, CommitWritesAdjacentPiecesAndTheLastValueOfOverlaps) {
  auto file = OpenFile("C.DAT", BytesOf("...................."));
  Journal journal;
  ASSERT_TRUE(journal.Enter(*file));
  Write(*file, 2, BytesOf("aaaa"));
  Write(*file, 6, BytesOf("bbbb"));   // adjacent
  Write(*file, 4, BytesOf("CCCC"));   // overlaps both
  Write(*file, 18, BytesOf("zzzz"));  // extends the file
  // CCCC covers 4..7 and trims its neighbours, leaving aa at 2, CCCC at 4, bb at 8 and zzzz at 18.
  EXPECT_EQ(journal.pieces(1).size(), 4u);
  // Two writes reach the disk: bytes 2..9 gathered, then 18..21. A third would fail.
  platform::SetWriteFaultAfter(2);
  const bool committed = journal.Commit();
  // Switched off before the result is asserted: a failing ASSERT leaves the test at once, and the
  // fault would stay on for the tests that follow.
  platform::SetWriteFaultAfter(-1);
  ASSERT_TRUE(committed) << journal.LastMessage();
  EXPECT_EQ(ReadBytes(Path("C.DAT")), BytesOf("..aaCCCCbb........zzzz"));
}

}  // namespace
