/*
 * Creates column objects by type and turns them into the bytes of their catalog entries.
 * MakeColumn picks the class and hands it the common data plus the width and decimals that class
 * keeps. Each AppendCatalogEntry here then appends to the caller's buffer, starting with the
 * common part and adding what its type needs. The order of these appends is the entry's layout, so
 * changing it changes the stored format.
 */
#include "catalog/column.h"

#include "byte_codec.h"
#include "catalog/catalog_format.h"
#include "catalog/table_definition.h"

namespace k8::catalog {

std::string Column::QualifiedName() const { return Table().name + "." + Name(); }

void Column::AppendCommonPart(std::vector<uint8_t>& out) const {
  ByteWriter w(out);
  w.U16(static_cast<uint16_t>(TypeCode()));
  w.TextField(Name(), format::kColumnNameFieldSize);
  // The id is written as its unsigned bit pattern, so the cast changes no bits.
  w.U32(static_cast<uint32_t>(Id()));
}

void Column::AppendDefaultValue(std::vector<uint8_t>& out) const {
  ByteWriter(out).TextField(DefaultValue(), format::kDefaultValueFieldSize);
}

void CharacterColumn::AppendCatalogEntry(std::vector<uint8_t>& out) const {
  AppendCommonPart(out);
  AppendDefaultValue(out);
  ByteWriter(out).U16(static_cast<uint16_t>(width_));
}

void NumericColumn::AppendCatalogEntry(std::vector<uint8_t>& out) const {
  AppendCommonPart(out);
  AppendDefaultValue(out);
  ByteWriter w(out);
  w.U16(static_cast<uint16_t>(width_));
  w.U16(static_cast<uint16_t>(decimals_));
}

// No default value is written, so this entry is shorter than a Character entry by that field, and
// the width follows the common part directly.
void AutoKeyColumn::AppendCatalogEntry(std::vector<uint8_t>& out) const {
  AppendCommonPart(out);
  ByteWriter(out).U16(static_cast<uint16_t>(width_));
}

std::unique_ptr<Column> MakeColumn(ColumnType type, Column::Common common, int16_t width,
                                   int16_t decimals) {
  switch (type) {
    case ColumnType::kCharacter:
      return std::make_unique<CharacterColumn>(std::move(common), width);
    case ColumnType::kNumeric:
      return std::make_unique<NumericColumn>(std::move(common), width, decimals);
    case ColumnType::kDate:
      // Width and decimals are dropped here and for Memo, Logical and Binary, so the values a
      // dBase field list gives for such fields have no effect.
      return std::make_unique<DateColumn>(std::move(common));
    case ColumnType::kAutoKey:
      // The AutoKey entry has no place for a default, so one passed in is cleared rather than held
      // in memory and lost on writing.
      common.defaultValue.clear();
      return std::make_unique<AutoKeyColumn>(std::move(common), width);
    case ColumnType::kMemo:
      return std::make_unique<MemoColumn>(std::move(common));
    case ColumnType::kLogical:
      return std::make_unique<LogicalColumn>(std::move(common));
    case ColumnType::kBinary:
      return std::make_unique<BinaryColumn>(std::move(common));
  }
  // Reached only when type holds a value outside the listed ones, such as a number cast to the
  // enum.
  return nullptr;
}

}  // namespace k8::catalog
