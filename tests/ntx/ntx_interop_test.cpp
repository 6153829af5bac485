// Interoperability with Perl's XBase module (libdbd-xbase-perl), an independent NTX reader: the
// files the engine builds and updates read back there in key order with the right record
// numbers; and the engine reads an NTX file written by a separate writer in Perl (XBase only
// reads NTX, and python3-dbf has no NTX support) that fills its pages differently, lays the
// items out through a reversed offset table and leaves garbage in the unused bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ntx_fixture.h"
#include "perl_xbase.h"
#include "storage/index_files.h"
#include "storage/ntx_index.h"
#include "storage/table_file.h"

namespace {

using k8::NtxIndex;
using Entry = k8test::IndexEntry;
namespace move_code = k8::move_code;

// Prints "record<TAB>key" for every entry in index order; ARGV[1] is the key type (C or N);
// numbers with all their digits.
constexpr const char* kReader = R"(use strict;
use XBase::Index;
my $index = XBase::Index->new($ARGV[0], 'type' => $ARGV[1]) or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $record) = $index->fetch) {
  $key = sprintf('%.17g', $key) if $index->{'key_type'};
  print "$record\t$key\n";
}
)";

// Writes an NTX file from "record<TAB>key" lines in key order: pages four items short of full,
// the entry after each page one level up, items laid out backwards through the offset table,
// 0xEE in every byte no item uses.
constexpr const char* kWriter = R"(use strict;
my ($out, $data, $keysize, $expr) = @ARGV;
open(my $in, '<', $data) or die "$data: $!";
my @entries = map { chomp; my ($r, $k) = split(/\t/, $_, 2); [0, $r, $k] } <$in>;
my $is = $keysize + 8;
my $max = int(1020 / ($keysize + 10)) - 1;
$max-- if $max % 2;
my $fill = $max > 5 ? $max - 4 : 1;
my @pages;
sub page {
  my ($count, $items) = @_;
  my $p = "\xEE" x 1024;
  substr($p, 0, 2) = pack('v', $count);
  my $base = 2 * ($max + 2);
  for my $i (0 .. $max) {
    my $at = $base + ($max - $i) * $is;
    substr($p, 2 + 2 * $i, 2) = pack('v', $at);
    next if $i >= @$items;
    my $item = $items->[$i];
    substr($p, $at, $is) = pack('VV', $item->[0], $item->[1]) . pack("A$keysize", $item->[2]);
  }
  push @pages, $p;
  return 1024 * scalar @pages;
}
sub level {
  my ($list, $tail) = @_;
  my @up;
  my @rest = @$list;
  while (1) {
    my $n = @rest <= $fill + 1 ? scalar @rest : $fill;
    my @chunk = splice(@rest, 0, $n);
    my $last = !@rest;
    my $extra = $last ? $tail : $rest[0][0];
    my @items = @chunk;
    push @items, [$extra, 0, ''] if $extra;
    my $offset = page(scalar @chunk, \@items);
    return ($offset, \@up) if $last;
    my $separator = shift @rest;
    push @up, [$offset, $separator->[1], $separator->[2]];
  }
}
my ($root, $up) = level(\@entries, 0);
while (@$up) { ($root, $up) = level($up, $root); }
my $header = pack('vvVVvvvvv', 6, 1, $root, 0, $is, $keysize, 0, $max, $max / 2) . $expr . "\0";
$header .= "\0" x (1024 - length $header);
open(my $o, '>', $out) or die "$out: $!";
binmode $o;
print $o $header, @pages;
close $o;
)";

std::string NumberText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Sorted by key, then record number.
std::vector<Entry> Sorted(std::vector<Entry> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.key < b.key || (a.key == b.key && a.record < b.record);
  });
  return entries;
}

class NtxInteropTest : public k8test::NtxTest {
 protected:
  void SetUp() override {
    NtxTest::SetUp();
    if (!k8test::PerlXBaseAvailable()) {
      GTEST_SKIP() << "Perl's XBase module is not installed (apt-get install libdbd-xbase-perl): "
                      "interoperability not checked";
    }
    reader_ = Path("read.pl");
    k8test::WriteBytes(reader_, k8test::BytesOf(kReader));
  }
  std::vector<Entry> PerlRead(const std::string& file, const char* type = "C") {
    std::string output;
    EXPECT_TRUE(k8test::RunPerl(reader_, {file, type}, &output)) << output;
    return k8test::ParseIndexEntries(output);
  }
  static std::vector<Entry> EngineWalk(NtxIndex& index) {
    std::vector<Entry> entries;
    for (int32_t r = index.Move(move_code::kFirst); r != 0; r = index.Move(move_code::kNext)) {
      entries.push_back({r, index.currentKey()});
    }
    return entries;
  }
  static NtxIndex& Index(k8::DbfTable& table) { return *dynamic_cast<NtxIndex*>(table.IndexAt(1)); }

  std::string reader_;
};

TEST_F(NtxInteropTest, BuiltCharacterIndexReadsInKeyOrder) {
  std::mt19937 random(11);
  auto table = MakeTable("PEOPLE", {{"NAME", 'C', 20, 0}});
  std::vector<Entry> keyed;
  for (int r = 1; r <= 1000; ++r) {
    std::string name = k8test::RandomPersonName(random);
    Append(*table, {name});
    name.resize(20, ' ');
    keyed.push_back({r, name});
  }
  ASSERT_EQ(k8::CreateIndex(*table, Path("PEOPLE"), "NAME"), 1);
  std::vector<Entry> expected = Sorted(keyed);
  EXPECT_EQ(EngineWalk(Index(*table)), expected);
  table.reset();
  EXPECT_EQ(PerlRead(Path("PEOPLE.NTX")), expected);
}

TEST_F(NtxInteropTest, BuiltNumericIndexReadsInValueOrder) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> cents(0, 9999999);
  auto table = MakeTable("AMOUNTS", {{"AMOUNT", 'N', 10, 2}});
  std::vector<std::pair<double, int32_t>> values;
  for (int r = 1; r <= 800; ++r) {
    int value = cents(random);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", value / 100, value % 100);
    Append(*table, {text});
    values.push_back({value / 100.0, r});
  }
  ASSERT_EQ(k8::CreateIndex(*table, Path("AMOUNTS"), "AMOUNT"), 1);
  table.reset();
  std::stable_sort(values.begin(), values.end());
  std::vector<Entry> expected;
  for (const auto& [value, record] : values) expected.push_back({record, NumberText(value)});
  EXPECT_EQ(PerlRead(Path("AMOUNTS.NTX"), "N"), expected);
}

TEST_F(NtxInteropTest, IndexUpdatedWithSplitsReadsAsTheEngineWalksIt) {
  std::mt19937 random(13);
  auto table = MakeTable("PEOPLE", {{"NAME", 'C', 20, 0}});
  ASSERT_EQ(k8::CreateIndex(*table, Path("PEOPLE"), "NAME"), 1);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int step = 0; step < 1500; ++step) {
    int32_t count = table->recordCount();
    if (count < 10 || percent(random) < 70) {
      Append(*table, {k8test::RandomPersonName(random)});
    } else {
      std::uniform_int_distribution<int32_t> pick(1, count);
      Replace(*table, pick(random), {k8test::RandomPersonName(random)});
    }
  }
  std::vector<Entry> engine = EngineWalk(Index(*table));
  ASSERT_EQ(engine.size(), static_cast<size_t>(table->recordCount()));
  table.reset();
  EXPECT_EQ(PerlRead(Path("PEOPLE.NTX")), engine);
  k8test::NtxWalk walk = k8test::WalkNtx(k8test::NtxImage::Read(Path("PEOPLE.NTX")));
  EXPECT_EQ(walk.problem, "");
  EXPECT_EQ(walk.entries.size(), engine.size());
}

TEST_F(NtxInteropTest, EngineFindsTheKeysOfAFileAnotherWriterWrote) {
  std::mt19937 random(14);
  auto table = MakeTable("PEOPLE", {{"NAME", 'C', 12, 0}});
  std::vector<Entry> keyed;
  for (int r = 1; r <= 700; ++r) {
    std::string name = k8test::RandomPersonName(random).substr(0, 12);
    Append(*table, {name});
    name.resize(12, ' ');
    keyed.push_back({r, name});
  }
  std::vector<Entry> sorted = Sorted(keyed);
  std::string data;
  for (const Entry& e : sorted) data += std::to_string(e.record) + "\t" + e.key + "\n";
  k8test::WriteBytes(Path("data.txt"), k8test::BytesOf(data));
  k8test::WriteBytes(Path("write.pl"), k8test::BytesOf(kWriter));
  std::string output;
  ASSERT_TRUE(k8test::RunPerl(Path("write.pl"),
                              {Path("FOREIGN.NTX"), Path("data.txt"), "12", "NAME"}, &output))
      << output;
  // The separate writer's file is read the same by XBase.
  ASSERT_EQ(PerlRead(Path("FOREIGN.NTX")), sorted);
  boxes_.clear();
  ASSERT_TRUE(k8::OpenIndexes(*table, Path("FOREIGN")));
  EXPECT_TRUE(boxes_.boxes().empty());
  NtxIndex& index = Index(*table);
  EXPECT_EQ(EngineWalk(index), sorted);
  std::vector<Entry> backward;
  for (int32_t r = index.Move(move_code::kLast); r != 0; r = index.Move(move_code::kPrevious)) {
    backward.insert(backward.begin(), {r, index.currentKey()});
  }
  EXPECT_EQ(backward, sorted);
  // Every key is found on its first record; a prefix finds the first key beginning with it.
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0 && sorted[i].key == sorted[i - 1].key) continue;
    EXPECT_EQ(index.Find(sorted[i].key), sorted[i].record) << sorted[i].key;
  }
  auto smith = std::find_if(sorted.begin(), sorted.end(),
                            [](const Entry& e) { return e.key.rfind("Smi", 0) == 0; });
  ASSERT_NE(smith, sorted.end());
  EXPECT_EQ(index.Find("Smi"), smith->record);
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
  std::vector<Entry> engine = EngineWalk(index);
  EXPECT_EQ(engine.size(), 900u);
  table.reset();
  EXPECT_EQ(PerlRead(Path("FOREIGN.NTX")), engine);
}

}  // namespace
