// Tables for the index tests, and an independent reader of NDX files: it decodes the bytes from
// the layout table alone (no engine code), walks the tree in order and checks its rules.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "storage/byte_order.h"
#include "storage/dbf_builder.h"
#include "storage/dbf_table.h"
#include "storage/table_file.h"
#include "storage_fixture.h"

namespace k8test {

struct TableField {
  std::string name;
  char type;
  uint8_t width;
  uint8_t decimals;
};

class NdxTest : public StorageTest {
 protected:
  // Creates the data file name.DBF with the fields and opens it.
  std::unique_ptr<k8::DbfTable> MakeTable(const std::string& name,
                                          const std::vector<TableField>& fields) {
    k8::DbfBuilder builder(Path(name), k8::kTableKindDbase3);
    for (const TableField& f : fields) builder.AddField(f.name, f.type, f.width, f.decimals);
    EXPECT_TRUE(builder.Done());
    return OpenTable(name);
  }
  std::unique_ptr<k8::DbfTable> OpenTable(const std::string& name) {
    return k8::OpenTableFile(user_, Path(name), indexKind_, k8::kOpenModeReadWrite);
  }
  // Appends a record whose fields get the texts (FieldPut, aligned by type) in field order.
  static void Append(k8::DbfTable& table, const std::vector<std::string>& texts) {
    table.BlankRecord();
    for (size_t i = 0; i < texts.size(); ++i) {
      table.FieldPut(static_cast<uint16_t>(i + 1), texts[i]);
    }
    table.AppendRecord();
    ASSERT_EQ(table.error(), 0);
  }
  // Rewrites record n with the texts.
  static void Replace(k8::DbfTable& table, int32_t n, const std::vector<std::string>& texts) {
    table.GoTo(n);
    for (size_t i = 0; i < texts.size(); ++i) {
      table.FieldPut(static_cast<uint16_t>(i + 1), texts[i]);
    }
    table.WriteRecord(n);
    ASSERT_EQ(table.error(), 0);
  }

  // The "Database Error" boxes shown for damaged index files.
  size_t FaultBoxes() const {
    static const std::string kIndexFault =
        "A fatal database error 238 has occurred. "
        "This may indicate a problem with the database index files.";
    size_t count = 0;
    for (const auto& box : boxes_.boxes()) {
      count += box.caption == "Database Error" && box.text.find(kIndexFault) != std::string::npos;
    }
    return count;
  }
  // Walks the table in its order; the number of rows, at most limit.
  static size_t TableWalk(k8::DbfTable& table, size_t limit) {
    size_t rows = 0;
    table.GoTo(k8::move_code::kFirst);
    while (!table.atEnd() && rows < limit) {
      ++rows;
      table.GoTo(k8::move_code::kNext);
    }
    return rows;
  }

  // The index kind the tables are opened with.
  uint16_t indexKind_ = k8::kIndexKindNdx;
};

// "Smith Ann 42" style names: many shared prefixes, some equal.
inline std::string RandomPersonName(std::mt19937& random) {
  static const char* const kFirst[] = {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus"};
  static const char* const kLast[] = {"Smith", "Jones", "Brown", "Smythe", "Black", "Stone"};
  std::uniform_int_distribution<size_t> first(0, std::size(kFirst) - 1);
  std::uniform_int_distribution<size_t> last(0, std::size(kLast) - 1);
  std::uniform_int_distribution<int> number(0, 99);
  return std::string(kLast[last(random)]) + " " + kFirst[first(random)] + " " +
         std::to_string(number(random));
}

// ---- Independent NDX reader ----

struct NdxEntry {
  uint32_t child;
  uint32_t record;
  std::string key;  // key length bytes
};

struct NdxBlock {
  uint16_t keys = 0;
  bool interior = false;
  std::vector<NdxEntry> entries;  // keys entries, plus the extra pointer when interior
};

struct NdxImage {
  Bytes bytes;
  uint32_t root = 0;
  uint32_t nextFree = 0;
  uint16_t keyLength = 0;
  uint16_t maxKeys = 0;
  uint16_t keyType = 0;
  uint16_t entrySize = 0;
  std::string expression;

  static NdxImage Read(const std::string& path) {
    NdxImage image;
    image.bytes = ReadBytes(path);
    if (image.bytes.size() < 512) return image;
    const uint8_t* h = image.bytes.data();
    image.root = k8::ReadLE32(h + 0);
    image.nextFree = k8::ReadLE32(h + 4);
    image.keyLength = k8::ReadLE16(h + 12);
    image.maxKeys = k8::ReadLE16(h + 14);
    image.keyType = k8::ReadLE16(h + 16);
    image.entrySize = k8::ReadLE16(h + 18);
    const char* text = reinterpret_cast<const char*>(h + 24);
    image.expression.assign(text, strnlen(text, 488));
    return image;
  }
  uint32_t blocks() const { return static_cast<uint32_t>(bytes.size() / 512); }
  NdxBlock Block(uint32_t n) const {
    NdxBlock block;
    const uint8_t* b = bytes.data() + static_cast<size_t>(n) * 512;
    block.keys = k8::ReadLE16(b);
    block.interior = k8::ReadLE32(b + 4) != 0;
    int count = block.keys + (block.interior ? 1 : 0);
    for (int i = 0; i < count; ++i) {
      size_t at = 4 + static_cast<size_t>(i) * entrySize;
      NdxEntry e;
      e.child = at + 4 <= 512 ? k8::ReadLE32(b + at) : 0;
      e.record = at + 8 <= 512 ? k8::ReadLE32(b + at + 4) : 0;
      for (size_t j = 0; j < keyLength; ++j) {
        size_t byte = at + 8 + j;
        e.key.push_back(byte < 512 ? static_cast<char>(b[byte]) : '\0');
      }
      block.entries.push_back(e);
    }
    return block;
  }
};

// The double of an 8-byte key, and an order that puts -0 before +0.
inline double KeyNumber(const std::string& key) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i)
    bits = (bits << 8) | static_cast<uint8_t>(key[static_cast<size_t>(i)]);
  return std::bit_cast<double>(bits);
}
inline bool NumberLess(double a, double b) {
  if (a == b) return std::signbit(a) && !std::signbit(b);
  return a < b;
}
inline int CompareImageKeys(const NdxImage& image, const std::string& a, const std::string& b) {
  if (image.keyType == 1) {
    double x = KeyNumber(a);
    double y = KeyNumber(b);
    return NumberLess(x, y) ? -1 : (NumberLess(y, x) ? 1 : 0);
  }
  int c = std::memcmp(a.data(), b.data(), image.keyLength);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

struct WalkResult {
  std::vector<NdxEntry> leaves;  // in order
  std::string problem;           // the first broken rule, empty when the tree is sound
};

// Walks the tree from the root in order and checks: blocks inside the file, key counts within
// the maximum, all leaves at one depth, keys in order, every interior key the largest key of
// its child's subtree, next free block = file size div 512.
inline WalkResult WalkImage(const NdxImage& image) {
  WalkResult result;
  if (image.nextFree != image.blocks()) {
    result.problem = "next free block " + std::to_string(image.nextFree) + " but " +
                     std::to_string(image.blocks()) + " blocks";
  }
  int leafDepth = -1;
  std::function<bool(uint32_t, int, std::string*)> walk = [&](uint32_t n, int depth,
                                                              std::string* largest) -> bool {
    if (n < 1 || n >= image.blocks() || depth > 40) {
      result.problem = "block " + std::to_string(n) + " outside the file";
      return false;
    }
    NdxBlock block = image.Block(n);
    if (block.keys > image.maxKeys) {
      result.problem = "block " + std::to_string(n) + " holds too many keys";
      return false;
    }
    if (!block.interior) {
      if (leafDepth < 0) leafDepth = depth;
      if (leafDepth != depth) {
        result.problem = "leaves at different depths";
        return false;
      }
      for (const NdxEntry& e : block.entries) {
        if (!result.leaves.empty() &&
            CompareImageKeys(image, result.leaves.back().key, e.key) > 0) {
          result.problem = "keys out of order in block " + std::to_string(n);
          return false;
        }
        result.leaves.push_back(e);
      }
      if (!block.entries.empty()) *largest = block.entries.back().key;
      return true;
    }
    for (size_t i = 0; i < block.entries.size(); ++i) {
      std::string childLargest;
      if (!walk(block.entries[i].child, depth + 1, &childLargest)) return false;
      if (i < block.keys && childLargest != block.entries[i].key) {
        result.problem = "interior key " + std::to_string(i) + " of block " + std::to_string(n) +
                         " is not the largest key of its child";
        return false;
      }
      *largest = childLargest;
    }
    return true;
  };
  std::string largest;
  if (result.problem.empty()) walk(image.root, 0, &largest);
  return result;
}

}  // namespace k8test

namespace k8test {

// ---- Expected file images, from the layout table ----

struct GoldenEntry {
  uint32_t child;
  uint32_t record;
  std::string key;  // stored form, at most the key length
};

class GoldenNdx {
 public:
  GoldenNdx(uint16_t keyLength, bool numeric, const std::string& expression)
      : keyLength_(keyLength),
        numeric_(numeric),
        entrySize_(static_cast<uint16_t>((keyLength + 8 + 3) / 4 * 4)),
        expression_(expression) {}

  uint16_t entrySize() const { return entrySize_; }
  uint16_t maxKeys() const { return static_cast<uint16_t>(504 / entrySize_); }

  // Block n (from 1) with keys count and the entries given (interior: one entry more).
  void Node(uint32_t n, uint16_t keys, const std::vector<GoldenEntry>& entries) {
    if (nodes_.size() < n) nodes_.resize(n);
    Bytes block(512, 0);
    k8::WriteLE16(&block[0], keys);
    for (size_t i = 0; i < entries.size(); ++i) {
      Bytes entry(entrySize_, 0);
      k8::WriteLE32(&entry[0], entries[i].child);
      k8::WriteLE32(&entry[4], entries[i].record);
      std::memcpy(&entry[8], entries[i].key.data(),
                  std::min<size_t>(entries[i].key.size(), keyLength_));
      size_t at = 4 + i * entrySize_;
      for (size_t j = 0; j < entrySize_ && at + j < 512; ++j) block[at + j] = entry[j];
    }
    nodes_[n - 1] = block;
  }

  Bytes Image(uint32_t root) const {
    Bytes bytes(512, 0);
    k8::WriteLE32(&bytes[0], root);
    k8::WriteLE32(&bytes[4], static_cast<uint32_t>(nodes_.size() + 1));
    k8::WriteLE16(&bytes[12], keyLength_);
    k8::WriteLE16(&bytes[14], maxKeys());
    k8::WriteLE16(&bytes[16], numeric_ ? 1 : 0);
    k8::WriteLE16(&bytes[18], entrySize_);
    std::memcpy(&bytes[24], expression_.data(), expression_.size());
    for (const Bytes& node : nodes_) {
      Bytes block = node.empty() ? Bytes(512, 0) : node;
      bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return bytes;
  }

 private:
  uint16_t keyLength_;
  bool numeric_;
  uint16_t entrySize_;
  std::string expression_;
  std::vector<Bytes> nodes_;
};

// "K01".."K99" style keys padded with spaces to width.
inline std::string NumberedKey(const std::string& prefix, int n, size_t width) {
  std::string key = prefix + (n < 10 ? "0" : "") + std::to_string(n);
  key.resize(width, ' ');
  return key;
}

}  // namespace k8test
