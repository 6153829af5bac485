// Navigation over every kind of table cursor walk, checked against the model of the live rows:
// the primary-key index, two other indexes, the record order, and restrictions that scan or
// seek. The table holds deleted rows (the first and last key among them) and keys added again
// after their rows were deleted.
#include <random>

#include "navigation_model.h"
#include "query/condition_compiler.h"
#include "query/table_condition.h"

namespace k8test {
namespace {

using k8::query::NavigationMode;

// Each value picks a setup in Configure and the matching model order in Expected, so a new one
// needs a case in both, a name in WalkName and an entry in the instantiation. The numeric value
// also feeds the seed of the random walk, so reordering changes the moves made.
enum class Walk {
  kPrimaryKey,
  kNameCity,
  kAge,
  kRecordOrder,
  kRestrictedScan,
  kRestrictedSeek,
  kRestrictedSeekOfLastKeys,  // the sought keys are the largest of the index
};

// GoogleTest builds the test names from these, so they must be unique and hold no spaces or
// punctuation.
std::string WalkName(const ::testing::TestParamInfo<Walk>& info) {
  switch (info.param) {
    case Walk::kPrimaryKey: return "PrimaryKeyIndex";
    case Walk::kNameCity: return "NameCityIndex";
    case Walk::kAge: return "AgeIndex";
    case Walk::kRecordOrder: return "RecordOrder";
    case Walk::kRestrictedScan: return "RestrictionScanning";
    case Walk::kRestrictedSeek: return "RestrictionSeeking";
    case Walk::kRestrictedSeekOfLastKeys: return "RestrictionSeekingTheLastKeys";
  }
  return "Unknown";
}

class CursorWalkTest : public NavigationModelTest, public ::testing::WithParamInterface<Walk> {
 protected:
  void SetUp() override {
    NavigationModelTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only; without this check the
    // setup would go on with a table that may not be open.
    if (HasFatalFailure()) return;
    Configure(GetParam());
    expected_ = Ids(Expected(GetParam()));
    // With three rows or more, each walk has a first, a middle and a last row, and an empty
    // expectation can't match an empty walk.
    ASSERT_GT(expected_.size(), 2u);
  }

  // Compares the first column alone, so "NAME" finds the index on NAME + CITY, which DB_SETORDER
  // would refuse for that text. Gives null when no index starts with the column.
  const k8::catalog::Index* IndexOn(const std::string& firstColumn) {
    for (const k8::catalog::Index* index : Instance(table_).definition->indexes) {
      if (index->columns.front()->Name() == firstColumn) return index;
    }
    return nullptr;
  }

  // Puts a compiled condition straight on the instance's cursor, so the plain first, last, next
  // and previous calls then see matching rows only. With a null index the cursor scans and tests
  // rows; with an index and a key it seeks the key's range.
  void Restrict(const char* condition, const k8::catalog::Index* index, std::string key) {
    size_t position = 0;
    k8::query::Condition items;
    ASSERT_TRUE(k8::query::CompileCondition(session(), *Instance(table_).definition, condition,
                                            position, items));
    k8::query::IndexedCondition restriction;
    restriction.condition = k8::query::MakeRowCondition(std::move(items));
    restriction.index = index;
    restriction.key = std::move(key);
    Instance(table_).cursor->SetRestriction(std::move(restriction));
  }

  void Configure(Walk walk) {
    switch (walk) {
      // Nothing to set: a freshly opened table already walks by its primary key.
      case Walk::kPrimaryKey:
        break;
      case Walk::kNameCity:
        ASSERT_EQ(DB_SETORDER(user_, table_, "NAME + CITY"), 1) << Joined(TakeMessages());
        break;
      case Walk::kAge:
        // Lower case on purpose: column names in an order match in any case.
        ASSERT_EQ(DB_SETORDER(user_, table_, "age"), 1) << Joined(TakeMessages());
        break;
      case Walk::kRecordOrder:
        // Set on the data file itself, below the exports; order 0 is the plain record order,
        // without an index.
        ASSERT_TRUE(k8::SetOrder(DataFile(table_), 0));
        break;
      case Walk::kRestrictedScan:
        // Two names joined by .OR. and no index: the rows come in primary-key order with the
        // others skipped.
        Restrict("(NAME = ^Bea^ .OR. NAME = ^Cy^)", nullptr, "");
        break;
      case Walk::kRestrictedSeek:
        // The key is padded to the full width of NAME, the first 20 characters of the index key.
        Restrict("(NAME = ^Bea^)", IndexOn("NAME"), PadRight("Bea", 20));
        break;
      case Walk::kRestrictedSeekOfLastKeys:
        // "Ed" is the largest name in the model, so no entry follows its range and a backward walk
        // has to start from the very end of the index. The key is left unpadded, shorter than the
        // column.
        Restrict("(NAME = ^Ed^)", IndexOn("NAME"), "Ed");
        break;
    }
  }

  std::vector<ModelRow> Expected(Walk walk) const {
    switch (walk) {
      case Walk::kPrimaryKey:
        return Ordered(ByKey);
      case Walk::kNameCity:
        return Ordered(ByNameCity);
      case Walk::kAge:
        return Ordered(ByAge);
      case Walk::kRecordOrder:
        return Ordered(ByRecord);
      case Walk::kRestrictedScan: {
        std::vector<ModelRow> rows;
        // Sorts first and filters afterwards, which keeps the key order among the remaining rows.
        for (const ModelRow& row : Ordered(ByKey)) {
          if (row.name == "Bea" || row.name == "Cy") rows.push_back(row);
        }
        return rows;
      }
      case Walk::kRestrictedSeek:
      case Walk::kRestrictedSeekOfLastKeys: {
        const char* name = walk == Walk::kRestrictedSeek ? "Bea" : "Ed";
        std::vector<ModelRow> rows;
        // A seek walks the NAME + CITY index. With the name fixed, the rows come by city, and
        // equal cities by record.
        for (const ModelRow& row : Ordered(ByNameCity)) {
          if (row.name == name) rows.push_back(row);
        }
        return rows;
      }
    }
    return {};
  }

  // One navigation call; the current ID when a row was found, else "".
  std::string Move(NavigationMode mode) {
    // Starts at 7, neither of the two valid flags, so a call that leaves it unwritten is caught
    // below.
    uint8_t found = 7;
    int16_t result = 0;
    switch (mode) {
      case NavigationMode::kFirst: result = DB_GETFIRSTROW(user_, table_, &found); break;
      case NavigationMode::kLast: result = DB_GETLASTROW(user_, table_, &found); break;
      case NavigationMode::kNext: result = DB_GETNEXTROW(user_, table_, &found); break;
      case NavigationMode::kPrevious: result = DB_GETPREVROW(user_, table_, &found); break;
    }
    // Running off either end is a success with found at 0, so the result must be 1 in both cases.
    EXPECT_EQ(result, 1) << Joined(TakeMessages());
    EXPECT_TRUE(found == 0 || found == 1);
    // The model's IDs start with "K", so an empty string can stand for "no row".
    return found ? Text(table_, "ID") : std::string();
  }

  std::vector<std::string> expected_;
};

TEST_P(CursorWalkTest, ForwardWalkGivesEveryLiveRowInOrderThenStaysAtTheEnd) {
  std::vector<std::string> seen;
  for (std::string id = Move(NavigationMode::kFirst); !id.empty(); id = Move(NavigationMode::kNext)) {
    seen.push_back(id);
    // Ends the loop when the cursor repeats rows; otherwise such a walk would never finish.
    ASSERT_LE(seen.size(), expected_.size());
  }
  EXPECT_EQ(seen, expected_);
  // The loop ended on a kNext that found nothing, so this is a second step past the end. It must
  // neither wrap around nor leave a message.
  EXPECT_EQ(Move(NavigationMode::kNext), "");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_P(CursorWalkTest, BackwardWalkGivesEveryLiveRowInReverseOrder) {
  std::vector<std::string> seen;
  for (std::string id = Move(NavigationMode::kLast); !id.empty();
       id = Move(NavigationMode::kPrevious)) {
    // Put in front, so the backward walk can be compared with the forward list.
    seen.insert(seen.begin(), id);
    ASSERT_LE(seen.size(), expected_.size());
  }
  EXPECT_EQ(seen, expected_);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_P(CursorWalkTest, RandomWalkFollowsTheModel) {
  // The seed is fixed for each walk, so a failing step number can be reproduced.
  std::mt19937 random(7 + static_cast<int>(GetParam()));
  const int count = static_cast<int>(expected_.size());
  int position = -1;  // -1: the last move found no row; only first or last follow
  for (int step = 0; step < 600; ++step) {
    // Relies on kFirst and kLast being 1 and 2, and kNext and kPrevious 3 and 4. Without a
    // position only the first two are drawn.
    const auto mode =
        static_cast<NavigationMode>(position < 0 ? 1 + random() % 2 : 1 + random() % 4);
    switch (mode) {
      case NavigationMode::kFirst: position = 0; break;
      case NavigationMode::kLast: position = count - 1; break;
      // With 15 rows, kNext from position 14 gives -1, and from 13 gives 14.
      case NavigationMode::kNext: position = position + 1 < count ? position + 1 : -1; break;
      case NavigationMode::kPrevious: position = position > 0 ? position - 1 : -1; break;
    }
    const std::string want = position < 0 ? std::string() : expected_[position];
    // Stops at the first difference, since from there on the model and the cursor stand on
    // different rows.
    ASSERT_EQ(Move(mode), want) << "step " << step << " mode " << static_cast<int>(mode);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWalk, CursorWalkTest,
                         ::testing::Values(Walk::kPrimaryKey, Walk::kNameCity, Walk::kAge,
                                           Walk::kRecordOrder, Walk::kRestrictedScan,
                                           Walk::kRestrictedSeek,
                                           Walk::kRestrictedSeekOfLastKeys),
                         WalkName);

class ReferenceWalkTest : public NavigationModelTest {};

// A row found by its reference is the current row of the instance's order: the walk goes on
// from it in that order, because the search switches the data file's order only for itself.
TEST_F(ReferenceWalkTest, TheWalkContinuesFromARowFoundByReferenceInTheChosenOrder) {
  struct Order {
    const char* orderText;
    std::vector<ModelRow> rows;
  };
  const std::vector<Order> orders = {{"", Ordered(ByKey)},
                                     {"NAME+CITY", Ordered(ByNameCity)},
                                     {"AGE", Ordered(ByAge)}};
  for (const Order& order : orders) {
    SCOPED_TRACE(order.orderText);
    ASSERT_EQ(DB_SETORDER(user_, table_, order.orderText), 1);
    if (std::string(order.orderText).empty()) {
      // The empty order keeps the data file in the order it had: put it back on the key.
      ASSERT_EQ(DB_SETORDER(user_, table_, "ID"), 1);
    }
    // Every fifth row is tried. When the last row is among them, the step after it must find
    // nothing.
    for (size_t at = 0; at < order.rows.size(); at += 5) {
      const ModelRow& row = order.rows[at];
      ASSERT_EQ(DB_GETROWBYREF(user_, table_, PadRight(row.id, 6).c_str()), 1)
          << Joined(TakeMessages());
      EXPECT_EQ(Text(table_, "NAME"), row.name);
      uint8_t found = 0;
      ASSERT_EQ(DB_GETNEXTROW(user_, table_, &found), 1);
      if (at + 1 < order.rows.size()) {
        ASSERT_EQ(found, 1);
        EXPECT_EQ(Text(table_, "ID"), order.rows[at + 1].id);
      } else {
        EXPECT_EQ(found, 0);
      }
    }
  }
}

// A key whose row was deleted and added again is found in its live row, although the index
// holds the deleted row's entry first.
TEST_F(ReferenceWalkTest, AKeyAddedAgainAfterItsRowWasDeletedFindsTheLiveRow) {
  int readded = 0;
  for (const ModelRow& row : rows_) {
    // The first 60 records come from the shuffled keys; rows added again have records from 61 on.
    if (!row.live || row.record <= kRows) continue;
    ++readded;
    ASSERT_EQ(DB_GETROWBYREF(user_, table_, PadRight(row.id, 6).c_str()), 1)
        << Joined(TakeMessages());
    // The deleted row has the same key, so only the record number and the name tell the two rows
    // apart.
    EXPECT_EQ(k8::RecordNumber(DataFile(table_)), row.record);
    EXPECT_EQ(Text(table_, "NAME"), row.name);
  }
  // Also shows that the loop above checked something.
  EXPECT_EQ(readded, kReadded);
}

TEST_F(ReferenceWalkTest, DeletedRowsAreCountedUntilAPack) {
  int32_t count = 0;
  ASSERT_EQ(DB_GETNUMROWS(user_, table_, &count), 1);
  // rows_ keeps deleted rows too: 60 original ones and 6 added again make 66.
  EXPECT_EQ(count, static_cast<int32_t>(rows_.size()));
  EXPECT_LT(Live().size(), rows_.size());
  int32_t wide = 0;
  ASSERT_EQ(DB_GETNUMROWS_C(user_, table_, &wide), 1);
  EXPECT_EQ(wide, count);
}

}  // namespace
}  // namespace k8test
