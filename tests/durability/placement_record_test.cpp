// The placement record on plain files: how far a placement got is read from the files, and an
// opening's recovery undoes or finishes it without touching a file the record does not name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "storage/redo_placement.h"
#include "temp_dir.h"

namespace k8test {
namespace {

using Files = std::map<std::string, std::string>;  // name -> bytes

class PlacementRecordTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_.file(name), std::ios::binary) << bytes;
  }
  Files Contents() const {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
  }
  // An opening's placement of a data file and its memo: both set aside, then the new ones in.
  k8::PlacementRecord Opening() const {
    k8::PlacementRecord record;
    record.kind = k8::PlacementKind::kOpening;
    record.renames = {{dir_.file("PEOPLE.DBF"), dir_.file("k8Old001.DBF"), true},
                      {dir_.file("PEOPLE.DBT"), dir_.file("k8Old001.DBT"), true},
                      {dir_.file("k8Tmp001.DBF"), dir_.file("PEOPLE.DBF"), false},
                      {dir_.file("k8Tmp001.DBT"), dir_.file("PEOPLE.DBT"), false}};
    return record;
  }
  // The files when the first `made` renames of Opening() were made.
  void MakeState(size_t made) {
    Write("PEOPLE.DBF", "old data");
    Write("PEOPLE.DBT", "old memo");
    Write("k8Tmp001.DBF", "new data");
    Write("k8Tmp001.DBT", "new memo");
    const k8::PlacementRecord record = Opening();
    for (size_t i = 0; i < made; ++i) {
      std::filesystem::rename(record.renames[i].from, record.renames[i].to);
    }
  }

  TempDir dir_;
};

TEST_F(PlacementRecordTest, AnOpeningIsUndoneOrFinishedFromAnyRenameOn) {
  const Files old = {{"PEOPLE.DBF", "old data"}, {"PEOPLE.DBT", "old memo"},
                     {"k8Tmp001.DBF", "new data"}, {"k8Tmp001.DBT", "new memo"}};
  const Files placed = {{"PEOPLE.DBF", "new data"}, {"PEOPLE.DBT", "new memo"}};
  for (size_t made = 0; made <= 4; ++made) {
    for (const bool finish : {false, true}) {
      for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        std::filesystem::remove(entry.path());
      }
      MakeState(made);
      const k8::PlacementRecord record = Opening();
      EXPECT_EQ(k8::RenamesMade(record), made);
      std::string message;
      ASSERT_TRUE(finish ? k8::FinishPlacement(record, &message)
                         : k8::UndoPlacement(record, &message))
          << message;
      EXPECT_EQ(Contents(), finish ? placed : old) << made << " made, finish " << finish;
    }
  }
}

// A set-aside name taken by a file that is not the engine's: the rename to it was never made,
// so undoing leaves that file alone, and finishing stops before it with the table's files whole.
TEST_F(PlacementRecordTest, AForeignFileOfASetAsideNameIsNeverTouched) {
  MakeState(0);
  Write("k8Old001.DBF", "someone else's");
  const k8::PlacementRecord record = Opening();
  EXPECT_EQ(k8::RenamesMade(record), 0u);
  std::string message;
  EXPECT_TRUE(k8::UndoPlacement(record, &message));
  EXPECT_FALSE(k8::FinishPlacement(record, &message));
  EXPECT_NE(message, "");
  const Files expected = {{"PEOPLE.DBF", "old data"}, {"PEOPLE.DBT", "old memo"},
                          {"k8Tmp001.DBF", "new data"}, {"k8Tmp001.DBT", "new memo"},
                          {"k8Old001.DBF", "someone else's"}};
  EXPECT_EQ(Contents(), expected);
}

// A pack's record: each packed copy is written over its file again, whatever part of it was
// written before, and the file is cut to the copy's length.
TEST_F(PlacementRecordTest, APackIsFinishedByWritingEveryCopyOverItsFile) {
  struct Case {
    const char* name;
    std::string table;  // the table's data file when the process ended
  };
  const Case cases[] = {
      {"nothing written", "record 1 record 2 record 3 "},
      {"written in part", "packed 1 cord 2 record 3 "},
      {"written whole, not cut", "packed 1 packed 3 record 3 "},
      {"done", "packed 1 packed 3 "},
  };
  for (const Case& c : cases) {
    Write("PEOPLE.DBF", c.table);
    Write("k8Pak001.DBF", "packed 1 packed 3 ");
    k8::PlacementRecord record;
    record.kind = k8::PlacementKind::kPack;
    record.renames = {{dir_.file("k8Pak001.DBF"), dir_.file("PEOPLE.DBF"), false}};
    const std::string path = dir_.file("DATA.k8p");
    std::string message;
    ASSERT_TRUE(k8::WritePlacementRecord(path, record, &message)) << message;
    k8::PlacementRecord read;
    ASSERT_EQ(k8::ReadPlacementRecord(path, &read), k8::PlacementFound::kComplete) << c.name;
    EXPECT_TRUE(k8::UndoPlacement(read, &message)) << c.name;  // nothing to give back
    ASSERT_TRUE(k8::FinishPlacement(read, &message)) << c.name << ": " << message;
    k8::DeletePlacementRecord(path);
    k8::DeleteCopies(read);
    EXPECT_EQ(Contents(), (Files{{"PEOPLE.DBF", "packed 1 packed 3 "}})) << c.name;
  }
}

TEST_F(PlacementRecordTest, ARecordCutShortIsDroppedAndARecordReadsBackWhole) {
  const std::string path = dir_.file("DATA.k8p");
  std::string message;
  ASSERT_TRUE(k8::WritePlacementRecord(path, Opening(), &message)) << message;
  k8::PlacementRecord read;
  ASSERT_EQ(k8::ReadPlacementRecord(path, &read), k8::PlacementFound::kComplete);
  ASSERT_EQ(read.renames.size(), 4u);
  EXPECT_EQ(read.kind, k8::PlacementKind::kOpening);
  for (size_t i = 0; i < read.renames.size(); ++i) {
    EXPECT_EQ(read.renames[i].from, Opening().renames[i].from);
    EXPECT_EQ(read.renames[i].to, Opening().renames[i].to);
    EXPECT_EQ(read.renames[i].setAside, Opening().renames[i].setAside);
  }
  const auto size = std::filesystem::file_size(path);
  for (const auto cut : {size - 1, size / 2, decltype(size){10}}) {
    ASSERT_TRUE(k8::WritePlacementRecord(path, Opening(), &message));
    std::filesystem::resize_file(path, cut);
    EXPECT_EQ(k8::ReadPlacementRecord(path, &read), k8::PlacementFound::kCutShort) << cut;
    EXPECT_FALSE(std::filesystem::exists(path)) << cut;
  }
  EXPECT_EQ(k8::ReadPlacementRecord(path, &read), k8::PlacementFound::kNone);
}

}  // namespace
}  // namespace k8test
