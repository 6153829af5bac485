// Column records: seven classes sharing a common part. The class decides the type code, the
// display width and decimals the other Parts see, and the column's catalog-file entry.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace k8::catalog {

struct TableDefinition;

// Type codes; stored in the catalog file and returned to callers.
enum class ColumnType : int16_t {
  kCharacter = 1,
  kNumeric = 2,
  kDate = 3,
  kAutoKey = 4,
  kMemo = 5,
  kLogical = 6,
  kBinary = 7,
};

inline bool IsColumnTypeCode(int code) { return code >= 1 && code <= 7; }

class Column {
 public:
  struct Common {
    TableDefinition* table = nullptr;  // the owning table definition; never null
    int32_t id = 0;                    // caller-chosen, unique within the table
    std::string name;                  // at most 40 characters
    std::string defaultValue;          // at most 40 characters; empty for AutoKey
  };

  virtual ~Column() = default;
  Column(const Column&) = delete;
  Column& operator=(const Column&) = delete;

  virtual ColumnType Type() const = 0;
  int16_t TypeCode() const { return static_cast<int16_t>(Type()); }
  // "<table name>.<column name>", with the name of the column's own table.
  std::string QualifiedName() const;
  virtual int16_t DisplayWidth() const = 0;
  virtual int16_t Decimals() const { return 0; }
  // Appends the column's entry of the catalog file (catalog_format.h).
  virtual void AppendCatalogEntry(std::vector<uint8_t>& out) const = 0;

  TableDefinition& Table() const { return *common_.table; }
  int32_t Id() const { return common_.id; }
  const std::string& Name() const { return common_.name; }
  const std::string& DefaultValue() const { return common_.defaultValue; }

 protected:
  explicit Column(Common common) : common_(std::move(common)) {}
  // Type code, name and id.
  void AppendCommonPart(std::vector<uint8_t>& out) const;
  void AppendDefaultValue(std::vector<uint8_t>& out) const;

 private:
  Common common_;
};

class CharacterColumn final : public Column {
 public:
  CharacterColumn(Common common, int16_t width) : Column(std::move(common)), width_(width) {}
  ColumnType Type() const override { return ColumnType::kCharacter; }
  int16_t DisplayWidth() const override { return width_; }
  void AppendCatalogEntry(std::vector<uint8_t>& out) const override;

 private:
  int16_t width_;
};

class NumericColumn final : public Column {
 public:
  NumericColumn(Common common, int16_t width, int16_t decimals)
      : Column(std::move(common)), width_(width), decimals_(decimals) {}
  ColumnType Type() const override { return ColumnType::kNumeric; }
  int16_t DisplayWidth() const override { return width_; }
  int16_t Decimals() const override { return decimals_; }
  void AppendCatalogEntry(std::vector<uint8_t>& out) const override;

 private:
  int16_t width_;
  int16_t decimals_;
};

// An automatically numbered key; it has no default value.
class AutoKeyColumn final : public Column {
 public:
  AutoKeyColumn(Common common, int16_t width) : Column(std::move(common)), width_(width) {}
  ColumnType Type() const override { return ColumnType::kAutoKey; }
  int16_t DisplayWidth() const override { return width_; }
  void AppendCatalogEntry(std::vector<uint8_t>& out) const override;

 private:
  int16_t width_;
};

// Date, Memo, Logical and Binary columns: a default value and a display width fixed by the type.
template <ColumnType kType, int16_t kDisplayWidth>
class FixedWidthColumn final : public Column {
 public:
  explicit FixedWidthColumn(Common common) : Column(std::move(common)) {}
  ColumnType Type() const override { return kType; }
  int16_t DisplayWidth() const override { return kDisplayWidth; }
  void AppendCatalogEntry(std::vector<uint8_t>& out) const override {
    AppendCommonPart(out);
    AppendDefaultValue(out);
  }
};

using DateColumn = FixedWidthColumn<ColumnType::kDate, 10>;
using MemoColumn = FixedWidthColumn<ColumnType::kMemo, 10>;
using LogicalColumn = FixedWidthColumn<ColumnType::kLogical, 1>;
using BinaryColumn = FixedWidthColumn<ColumnType::kBinary, 12>;

// A column of the type's class. Width and decimals are kept only by the types that have them;
// an AutoKey column's default is always empty.
std::unique_ptr<Column> MakeColumn(ColumnType type, Column::Common common, int16_t width,
                                   int16_t decimals);

}  // namespace k8::catalog
