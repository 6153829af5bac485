// Converting an old-format table: the records ConvertOldTable reads, copied by column id into
// the table's new dBase files, each value converted to its new column's type.
#include <vector>

#include "frame/notify.h"
#include "query/conversion.h"
#include "query/restructure.h"
#include "restructure_rows.h"
#include "storage/dbf_convert.h"

namespace k8::query {
namespace {

using catalog::Column;

constexpr std::string_view kEmptyStoredDate = "00000000";

// Describes an old column in the form ConvertValue takes, since an old column is not a
// catalog::Column.
ConversionColumn ConversionColumnOf(const OldTableColumn& column) {
  ConversionColumn shape;
  shape.type = column.type;
  shape.width = static_cast<int16_t>(column.width);
  shape.decimals = static_cast<int16_t>(column.decimals);
  shape.name = column.name;
  shape.defaultValue = column.defaultValue;
  return shape;
}

// Receives the records that ConvertOldTable reads and writes them through NewTableRows. Begin must
// come first: it opens the new files and fills layout_ and sources_, which AddRow depends on.
class OldFormatRows final : public OldTableRows {
 public:
  OldFormatRows(Session& session, const catalog::OldTableConversion& conversion)
      : session_(session),
        target_(conversion.target),
        rows_(session, conversion.target, conversion.targetDataFile) {}

  bool Begin(const OldTableLayout& layout) override {
    // Only the address is kept, so the layout must outlive the AddRow calls.
    layout_ = &layout;
    // The source of each target column: the old column with the same id.
    for (const Column* column : target_.columns) {
      // With target ids 1, 2, 5 and old ids 2, 1, the loop yields the positions 1, 0, -1.
      int source = -1;
      for (size_t i = 0; i < layout.columns.size(); ++i) {
        if (layout.columns[i].id == column->Id()) {
          source = static_cast<int>(i);
          break;
        }
      }
      sources_.push_back(source);
    }
    return rows_.Open(layout.lastAutoKey);
  }

  bool AddRow(const std::vector<std::string>& values) override {
    KeepAlive(session_);
    if (!rows_.StartRow()) return false;
    for (size_t i = 0; i < target_.columns.size(); ++i) {
      const Column& column = *target_.columns[i];
      if (sources_[i] < 0) {
        if (!rows_.StoreDefault(column)) return false;
        continue;
      }
      const OldTableColumn& old = layout_->columns[static_cast<size_t>(sources_[i])];
      // Values are indexed by old column position, not by target position, so a record must carry
      // one for each old column in use.
      std::string_view value = values[static_cast<size_t>(sources_[i])];
      // An old date stored as eight zeros becomes an empty value before conversion; the same text
      // in a column of another type is kept.
      if (old.type == static_cast<int16_t>(catalog::ColumnType::kDate) &&
          value == kEmptyStoredDate) {
        value = {};
      }
      std::string converted;
      // The query:: qualifier reaches the overload for catalog columns, which the function of the
      // same name in this unnamed namespace would otherwise hide.
      if (!ConvertValue(session_, ConversionColumnOf(old), query::ConversionColumnOf(column),
                        ConversionSettingsOf(target_), value, &converted) ||
          !rows_.Store(column, converted)) {
        return false;
      }
    }
    return rows_.AddRow();
  }

  bool Finish() override { return rows_.Finish(); }

 private:
  Session& session_;
  const catalog::TableDefinition& target_;
  NewTableRows rows_;
  const OldTableLayout* layout_ = nullptr;
  std::vector<int> sources_;  // per target column, the old column's position or -1
};

}  // namespace

bool ConvertOldFormatRows(Session& session, const catalog::OldTableConversion& conversion) {
  OldFormatRows rows(session, conversion);
  return ConvertOldTable(session.ownHandle, conversion.oldTableFile, rows);
}

}  // namespace k8::query
