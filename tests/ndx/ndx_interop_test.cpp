// Interoperability with Perl's XBase module (libdbd-xbase-perl), an independent NDX reader:
// the files the engine builds and updates read back there in key order with the right record
// numbers; and the engine reads an NDX file written by a separate writer in Perl (XBase itself
// only reads NDX, and python3-dbf does not write it) that fills its nodes differently, leaves
// the extra pointers' keys zero and garbage after the entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ndx_fixture.h"
#include "perl_xbase.h"
#include "storage/index_files.h"
#include "storage/key_forms.h"
#include "storage/ndx_index.h"

namespace {

using k8::NdxIndex;
namespace move_code = k8::move_code;

// Prints "record<TAB>key" for every entry in index order; numbers with all their digits.
constexpr const char* kReader = R"(use strict;
use XBase::Index;
my $index = XBase::Index->new($ARGV[0]) or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $record) = $index->fetch) {
  $key = sprintf('%.17g', $key) if $index->{'key_type'};
  print "$record\t$key\n";
}
)";

// Writes an NDX file from "record<TAB>key" lines in key order: leaves two keys short of full,
// interior nodes likewise (never a node of one pointer), extra pointers with zero key bytes,
// 0xEE after the entries.
constexpr const char* kWriter = R"(use strict;
my ($out, $data, $keylen, $expr) = @ARGV;
open(my $in, '<', $data) or die "$data: $!";
my @entries = map { chomp; my ($r, $k) = split(/\t/, $_, 2); [$r, $k] } <$in>;
my $es = int(($keylen + 8 + 3) / 4) * 4;
my $max = int(504 / $es);
my $fill = $max > 3 ? $max - 2 : $max;
my @blocks;
sub node {
  my ($keys, $list) = @_;
  my $b = pack('vv', $keys, 0);
  for my $e (@$list) {
    $b .= pack('VV', $e->[0], $e->[1]) . pack("a$keylen", $e->[2]) . ("\0" x ($es - 8 - $keylen));
  }
  $b = substr($b, 0, 512);
  $b .= "\xEE" x (512 - length $b);
  push @blocks, $b;
  return scalar @blocks;
}
sub groups {
  my ($n, $size) = @_;
  my @sizes;
  while ($n > 0) { my $s = $n < $size ? $n : $size; push @sizes, $s; $n -= $s; }
  if (@sizes > 1 && $sizes[-1] == 1) { pop @sizes; $sizes[-1]++; }
  return @sizes;
}
my @level;
if (!@entries) { node(0, []); @level = ([1, '']); }
my $at = 0;
for my $s (@entries ? groups(scalar @entries, $fill) : ()) {
  my @chunk = @entries[$at .. $at + $s - 1];
  $at += $s;
  push @level, [node($s, [map { [0, $_->[0], $_->[1]] } @chunk]), $chunk[-1][1]];
}
while (@level > 1) {
  my @up;
  $at = 0;
  for my $s (groups(scalar @level, $fill + 1)) {
    my @chunk = @level[$at .. $at + $s - 1];
    $at += $s;
    my @list = map { [$_->[0], 0, $_->[1]] } @chunk;
    $list[-1][2] = "\0" x $keylen;
    push @up, [node($s - 1, \@list), $chunk[-1][1]];
  }
  @level = @up;
}
my $header = pack('VVVvvvvV', $level[0][0], @blocks + 1, 0, $keylen, $max, 0, $es, 0) . $expr . "\0";
$header .= "\0" x (512 - length $header);
open(my $o, '>', $out) or die "$out: $!";
binmode $o;
print $o $header, @blocks;
close $o;
)";

using Entry = k8test::IndexEntry;
using k8test::PerlXBaseAvailable;
using k8test::RunPerl;

std::vector<Entry> ParseEntries(const std::string& output) {
  return k8test::ParseIndexEntries(output);
}

// Both sides of a comparison must print doubles alike, so this uses the same %.17g as the Perl
// reader. Seventeen significant digits tell any two different doubles apart, so equal text means
// an equal stored value, and a key off by its last bit shows up as a mismatch.
std::string NumberText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Gives each test up to three views of one index as comparable entry lists: PerlRead for what
// XBase sees in the file, EngineWalk for what the engine sees, and Sorted for what the records
// themselves say the order should be.
class NdxInteropTest : public k8test::NdxTest {
 protected:
  // A skip here returns before the reader script is written, and GoogleTest then does not run the
  // test body, so no test reaches PerlRead with an empty reader_.
  void SetUp() override {
    NdxTest::SetUp();
    if (!PerlXBaseAvailable()) {
      GTEST_SKIP() << "Perl's XBase module is not installed (apt-get install libdbd-xbase-perl): "
                      "interoperability not checked";
    }
    reader_ = Path("read.pl");
    k8test::WriteBytes(reader_, k8test::BytesOf(kReader));
  }
  std::vector<Entry> PerlRead(const std::string& file) {
    std::string output;
    // The check is not fatal: after a failed run the output is shown and still parsed, so the
    // caller's comparison reports too.
    EXPECT_TRUE(RunPerl(reader_, {file}, &output)) << output;
    return ParseEntries(output);
  }
  // The engine's own walk, keys as the Perl reader prints them.
  static std::vector<Entry> EngineWalk(NdxIndex& index) {
    std::vector<Entry> entries;
    // Record number 0 ends the walk. The walk moves the index's own position and leaves it at the
    // end, so a caller that cares about the position has to search or move again afterwards.
    for (int32_t r = index.Move(move_code::kFirst); r != 0; r = index.Move(move_code::kNext)) {
      // A numeric or date key is held as the raw bytes of an NDX number and has to be decoded
      // before printing; a character key is compared as it stands, trailing spaces included.
      const std::string& key = index.currentKey();
      entries.push_back({r, index.numberKey() ? NumberText(k8::DecodeNdxNumber(
                                                    reinterpret_cast<const uint8_t*>(key.data())))
                                              : key});
    }
    return entries;
  }
  // The expected order: the stored keys of the records, sorted by key then record number.
  static std::vector<Entry> Sorted(std::vector<std::pair<std::string, Entry>> keyed) {
    // The record number settles ties, because a build puts equal keys in record order. This does
    // not hold once keys have been appended or replaced: those go after the existing equal ones.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.first < b.first || (a.first == b.first && a.second.record < b.second.record);
    });
    std::vector<Entry> entries;
    for (auto& k : keyed) entries.push_back(k.second);
    return entries;
  }

  std::string reader_;
};

// With 20-byte keys an entry takes 28 bytes and a node holds 504 / 28 = 18 of them. 1000 records
// therefore need at least 56 leaves, more than the 19 pointers of one node, so the tree has two
// interior levels.
TEST_F(NdxInteropTest, BuiltCharacterIndexReadsInKeyOrder) {
  std::mt19937 random(11);
  auto table = MakeTable("PEOPLE", {{"NAME", 'C', 20, 0}});
  std::vector<std::pair<std::string, Entry>> keyed;
  for (int r = 1; r <= 1000; ++r) {
    std::string name = k8test::RandomPersonName(random);
    Append(*table, {name});
    std::string key = name;
    // The key is the whole field, so the expected text is padded with spaces to the field width.
    key.resize(20, ' ');
    keyed.push_back({key, {r, key}});
  }
  ASSERT_EQ(k8::CreateIndex(*table, Path("PEOPLE"), "NAME"), 1);
  std::vector<Entry> expected = Sorted(keyed);
  EXPECT_EQ(PerlRead(Path("PEOPLE.NDX")), expected);
  EXPECT_EQ(EngineWalk(*dynamic_cast<NdxIndex*>(table->IndexAt(1))), expected);
}

TEST_F(NdxInteropTest, BuiltNumericAndDateIndexesReadInValueOrder) {
  std::mt19937 random(12);
  auto table = MakeTable("SALES", {{"AMOUNT", 'N', 9, 2}, {"DAY", 'D', 8, 0}});
  std::uniform_int_distribution<int> cents(-500000, 500000);
  std::uniform_int_distribution<int> year(1980, 2030);
  std::uniform_int_distribution<int> month(1, 12);
  // Stopping at 28 makes each generated date valid in whichever month is drawn.
  std::uniform_int_distribution<int> day(1, 28);
  std::vector<std::pair<double, int32_t>> amounts;
  std::vector<std::pair<std::string, int32_t>> days;
  for (int r = 1; r <= 1900; ++r) {
    // Whole cents give texts of exactly two decimals: -12345 becomes "-123.45". The longest,
    // "-5000.00", has 8 characters and fits the field width of 9.
    int c = cents(random);
    char amount[16];
    std::snprintf(amount, sizeof amount, "%.2f", c / 100.0);
    char date[9];
    std::snprintf(date, sizeof date, "%04d%02d%02d", year(random), month(random), day(random));
    Append(*table, {amount, date});
    // The expected value is parsed from the text put in the field, not taken from c / 100.0, so it
    // follows what the record holds.
    amounts.push_back({std::strtod(amount, nullptr), r});
    days.push_back({date, r});
  }
  ASSERT_EQ(k8::CreateIndex(*table, Path("AMOUNT"), "AMOUNT"), 1);
  ASSERT_EQ(k8::CreateIndex(*table, Path("DAY"), "DAY"), 2);
  // Pairs compare by value and then by record number, the order a build gives equal keys. For the
  // dates, YYYYMMDD text sorts in calendar order.
  std::stable_sort(amounts.begin(), amounts.end());
  std::stable_sort(days.begin(), days.end());
  std::vector<Entry> amountOrder;
  for (const auto& [value, record] : amounts) amountOrder.push_back({record, NumberText(value)});
  EXPECT_EQ(PerlRead(Path("AMOUNT.NDX")), amountOrder);
  std::vector<Entry> perlDays = PerlRead(Path("DAY.NDX"));
  // Fatal, because the loop below indexes both lists by the same position.
  ASSERT_EQ(perlDays.size(), days.size());
  for (size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(perlDays[i].record, days[i].second) << i;
    // Date keys are stored as numbers, so XBase prints a day number rather than the date text.
    EXPECT_EQ(perlDays[i].key,
              NumberText(static_cast<double>(k8::DateKeyDayNumber(days[i].first))));
  }
}

TEST_F(NdxInteropTest, IndexUpdatedWithSplitsReadsAsTheEngineWalksIt) {
  std::mt19937 random(13);
  auto table = MakeTable("PEOPLE", {{"NAME", 'C', 20, 0}});
  ASSERT_EQ(k8::CreateIndex(*table, Path("PEOPLE"), "NAME"), 1);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int step = 0; step < 1500; ++step) {
    int32_t count = table->recordCount();
    // The first ten steps always append, which also keeps the range of pick below from being
    // empty.
    if (count < 10 || percent(random) < 70) {
      Append(*table, {k8test::RandomPersonName(random)});
    } else {
      std::uniform_int_distribution<int32_t> pick(1, count);
      Replace(*table, pick(random), {k8test::RandomPersonName(random)});
    }
  }
  // The engine's walk is the expectation here, not Sorted: a replaced key goes after its equals,
  // so record 5 can follow record 9 under the same key.
  std::vector<Entry> engine = EngineWalk(*dynamic_cast<NdxIndex*>(table->IndexAt(1)));
  // Each record must have exactly one entry; this catches entries lost or doubled in the file, on
  // which both readers would agree.
  ASSERT_EQ(engine.size(), static_cast<size_t>(table->recordCount()));
  EXPECT_EQ(PerlRead(Path("PEOPLE.NDX")), engine);
}

// 12-byte keys make 20-byte entries, 25 to a node, of which the writer fills 23. 700 entries give
// 31 leaves, then interior nodes of 24 and 7 pointers, then a root.
TEST_F(NdxInteropTest, EngineFindsTheKeysOfAFileAnotherWriterWrote) {
  std::mt19937 random(14);
  auto table = MakeTable("PEOPLE", {{"NAME", 'C', 12, 0}});
  std::vector<std::pair<std::string, Entry>> keyed;
  for (int r = 1; r <= 700; ++r) {
    std::string name = k8test::RandomPersonName(random).substr(0, 12);
    Append(*table, {name});
    name.resize(12, ' ');
    keyed.push_back({name, {r, name}});
  }
  std::vector<Entry> sorted = Sorted(keyed);
  std::string data;
  // The padding survives the trip: the script strips only the newline and splits only at the first
  // tab.
  for (const Entry& e : sorted) data += std::to_string(e.record) + "\t" + e.key + "\n";
  k8test::WriteBytes(Path("data.txt"), k8test::BytesOf(data));
  k8test::WriteBytes(Path("write.pl"), k8test::BytesOf(kWriter));
  std::string output;
  // The key length passed must match the 12-character padding above, since the script packs each
  // key to exactly that many bytes.
  ASSERT_TRUE(
      RunPerl(Path("write.pl"), {Path("FOREIGN.NDX"), Path("data.txt"), "12", "NAME"}, &output))
      << output;
  // The separate writer's file is read the same by XBase.
  ASSERT_EQ(PerlRead(Path("FOREIGN.NDX")), sorted);
  // Cleared so that the check after opening sees only boxes raised by OpenIndexes.
  boxes_.clear();
  ASSERT_TRUE(k8::OpenIndexes(*table, Path("FOREIGN")));
  EXPECT_TRUE(boxes_.boxes().empty());
  auto* index = dynamic_cast<NdxIndex*>(table->IndexAt(1));
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(EngineWalk(*index), sorted);
  // Every key is found on its first record; a prefix finds the first key beginning with it.
  for (size_t i = 0; i < sorted.size(); ++i) {
    // Equal keys are adjacent in sorted, so only the first of each run is searched for; Find is
    // expected to stop there.
    if (i > 0 && sorted[i].key == sorted[i - 1].key) continue;
    EXPECT_EQ(index->Find(sorted[i].key), sorted[i].record) << sorted[i].key;
  }
  auto smith = std::find_if(sorted.begin(), sorted.end(),
                            [](const Entry& e) { return e.key.rfind("Smi", 0) == 0; });
  ASSERT_NE(smith, sorted.end());
  EXPECT_EQ(index->Find("Smi"), smith->record);
  bool found = false;
  ASSERT_TRUE(k8::SeekKey(*table, "Stone", &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(table->FieldGet(uint16_t{1}).substr(0, 5), "Stone");
  // The engine's updates to that file read back right in XBase too.
  for (int i = 0; i < 200; ++i) Append(*table, {k8test::RandomPersonName(random).substr(0, 12)});
  for (int i = 0; i < 100; ++i) {
    std::uniform_int_distribution<int32_t> pick(1, table->recordCount());
    Replace(*table, pick(random), {k8test::RandomPersonName(random).substr(0, 12)});
  }
  std::vector<Entry> engine = EngineWalk(*index);
  // 700 original records plus 200 appended; the 100 replacements move entries without adding any.
  EXPECT_EQ(engine.size(), 900u);
  EXPECT_EQ(PerlRead(Path("FOREIGN.NDX")), engine);
}

}  // namespace
