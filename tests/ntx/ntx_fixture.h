// Tables with NTX indexes, and an independent reader of NTX files: it decodes the bytes from the
// layout table alone (no engine code), walks the tree in key order and checks its rules.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ndx_fixture.h"
#include "storage/byte_order.h"

namespace k8test {

class NtxTest : public NdxTest {
 protected:
  NtxTest() { indexKind_ = k8::kIndexKindNtx; }
};

struct NtxItemImage {
  uint32_t left = 0;
  uint32_t record = 0;
  std::string key;
};

struct NtxPageImage {
  uint16_t count = 0;
  std::vector<uint16_t> offsets;    // all maximum + 1 of them
  std::vector<NtxItemImage> items;  // count items, plus the extra pointer when interior
  bool interior = false;
};

struct NtxImage {
  Bytes bytes;
  uint16_t signature = 0;
  uint16_t version = 0;
  uint32_t root = 0;
  uint16_t itemSize = 0;
  uint16_t keySize = 0;
  uint16_t decimals = 0;
  uint16_t maxItems = 0;
  uint16_t halfPage = 0;
  std::string expression;

  static NtxImage Read(const std::string& path) {
    NtxImage image;
    image.bytes = ReadBytes(path);
    if (image.bytes.size() < 1024) return image;
    const uint8_t* h = image.bytes.data();
    image.signature = k8::ReadLE16(h + 0);
    image.version = k8::ReadLE16(h + 2);
    image.root = k8::ReadLE32(h + 4);
    image.itemSize = k8::ReadLE16(h + 12);
    image.keySize = k8::ReadLE16(h + 14);
    image.decimals = k8::ReadLE16(h + 16);
    image.maxItems = k8::ReadLE16(h + 18);
    image.halfPage = k8::ReadLE16(h + 20);
    const char* text = reinterpret_cast<const char*>(h + 22);
    image.expression.assign(text, strnlen(text, 256));
    return image;
  }

  NtxPageImage Page(uint32_t offset) const {
    NtxPageImage page;
    const uint8_t* p = bytes.data() + offset;
    page.count = k8::ReadLE16(p);
    for (int i = 0; i <= maxItems; ++i) page.offsets.push_back(k8::ReadLE16(p + 2 + 2 * i));
    page.interior = k8::ReadLE32(p + page.offsets[0]) != 0;
    int total = page.count + (page.interior ? 1 : 0);
    for (int i = 0; i < total; ++i) {
      const uint8_t* at = p + page.offsets[static_cast<size_t>(i)];
      NtxItemImage item;
      item.left = k8::ReadLE32(at);
      item.record = k8::ReadLE32(at + 4);
      item.key.assign(reinterpret_cast<const char*>(at + 8), keySize);
      page.items.push_back(item);
    }
    return page;
  }
};

struct NtxWalk {
  std::vector<NtxItemImage> entries;  // in key order
  std::string problem;                // the first broken rule, empty when the tree is sound
};

// Walks the tree in order and checks: the header's sizes, pages inside the file and visited
// once, the canonical offset table, item counts within the maximum, every leaf at one depth,
// keys in order across the whole walk.
inline NtxWalk WalkNtx(const NtxImage& image) {
  NtxWalk result;
  int maxItems = static_cast<int>(1020 / (image.keySize + 10)) - 1;
  if (maxItems % 2 != 0) --maxItems;
  if (image.signature != 6 || image.version != 1 || image.itemSize != image.keySize + 8 ||
      image.maxItems != maxItems || image.halfPage != maxItems / 2) {
    result.problem = "header sizes";
    return result;
  }
  std::set<uint32_t> seen;
  int leafDepth = -1;
  auto add = [&](const NtxItemImage& item) {
    if (!result.entries.empty() && result.entries.back().key > item.key) {
      result.problem = "keys out of order at record " + std::to_string(item.record);
    }
    result.entries.push_back(item);
  };
  std::function<bool(uint32_t, int)> walk = [&](uint32_t offset, int depth) -> bool {
    if (offset < 1024 || offset % 1024 != 0 || offset + 1024 > image.bytes.size() ||
        !seen.insert(offset).second) {
      result.problem = "page " + std::to_string(offset) + " outside the file or seen twice";
      return false;
    }
    NtxPageImage page = image.Page(offset);
    for (size_t i = 0; i < page.offsets.size(); ++i) {
      if (page.offsets[i] != 2 * (image.maxItems + 2) + i * image.itemSize) {
        result.problem = "page " + std::to_string(offset) + " offset table";
        return false;
      }
    }
    if (page.count > image.maxItems) {
      result.problem = "page " + std::to_string(offset) + " holds too many items";
      return false;
    }
    if (!page.interior) {
      if (leafDepth < 0) leafDepth = depth;
      if (leafDepth != depth) {
        result.problem = "leaves at different depths";
        return false;
      }
      if (page.count == 0 && depth > 0) {
        result.problem = "empty leaf " + std::to_string(offset);
        return false;
      }
      for (const NtxItemImage& item : page.items) add(item);
      return true;
    }
    for (size_t i = 0; i < page.items.size(); ++i) {
      if (!walk(page.items[i].left, depth + 1)) return false;
      if (i < page.count) add(page.items[i]);
    }
    return true;
  };
  walk(image.root, 0);
  return result;
}

// The entries of a walk as "record:key" texts, keys without trailing spaces.
inline std::vector<std::string> EntryTexts(const std::vector<NtxItemImage>& entries) {
  std::vector<std::string> texts;
  for (const NtxItemImage& e : entries) {
    std::string key = e.key;
    while (!key.empty() && key.back() == ' ') key.pop_back();
    texts.push_back(std::to_string(e.record) + ":" + key);
  }
  return texts;
}

}  // namespace k8test
