// Writing the catalog file: the header, then a table entry per table in catalog order.
#include <algorithm>

#include "byte_codec.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_format.h"
#include "frame/warnings.h"
#include "messages.h"

namespace k8::catalog {
namespace {

// Passed to InternalFailure when DosCreate fails, at which point the existing catalog file is
// still untouched.
constexpr int kCannotCreateTemporaryFile = 200;
constexpr int kCannotRenameTemporaryFile = 201;

// A variable text: its length word (text length + 1), the text and its terminating zero.
void AppendLengthPrefixedText(ByteWriter& w, std::string_view text) {
  // The text "CUSTNO" gives the length word 7 and a field of 7 bytes. An empty text still gives 1
  // and a lone zero byte, unlike the bare zero word that marks an absent key or expression. The
  // cast would drop high bits, so EncodeTableEntry runs FitsLengthWords first.
  w.U16(static_cast<uint16_t>(text.size() + 1));
  w.TextField(text, text.size() + 1);
}

// The names go out as one joined text in the order of the column list, so that order must be the
// key order.
void AppendKeyText(ByteWriter& w, const std::vector<Column*>& columns) {
  AppendLengthPrefixedText(w, JoinNames(ColumnNames(columns)));
}

void AppendForeignKey(ByteWriter& w, const ForeignKey& key) {
  const std::string text = JoinNames(ColumnNames(key.columns));
  // 41 bytes per column and 2 more; three or more long names need more than that, and the area
  // then grows to hold the whole text so that no name is cut off.
  const size_t area = std::max(format::kForeignKeyTextBytesPerColumn * key.columns.size() +
                                   format::kForeignKeyTextExtraBytes,
                               text.size() + 1);
  // This word counts the whole area, not the text. One column "ID" gives max(41 + 2, 3) = 43;
  // three columns with a joined text of 130 characters give max(125, 131) = 131.
  w.U16(static_cast<uint16_t>(area));
  w.TextField(text, area);
  w.U16(key.options);
  w.TextField(key.referencedTable, format::kReferencedTableFieldSize);
}

// The statements follow the byte layout of a base table's entry, and each list comes after its
// count. The writer and the columns both append to the same vector, so reordering calls changes
// the file format.
void AppendBaseBody(std::vector<uint8_t>& out, const TableDefinition& table) {
  ByteWriter w(out);
  w.U16(static_cast<uint16_t>(table.characterOverflows));
  w.U16(static_cast<uint16_t>(table.numericOverflows));
  w.U16(static_cast<uint16_t>(table.conversionErrors));
  w.U32(static_cast<uint32_t>(table.columns.size()));
  for (const Column* column : table.columns) column->AppendCatalogEntry(out);
  if (table.primaryKey.empty()) {
    // No primary key is stored as a zero length word with no text after it.
    w.U16(0);
  } else {
    AppendKeyText(w, table.primaryKey);
  }
  w.U32(static_cast<uint32_t>(table.foreignKeys.size()));
  for (const ForeignKey* key : table.foreignKeys) AppendForeignKey(w, *key);
  // The count must use the same test as the loop below. With three indexes of which one is user
  // defined, the count is 1 and one key text follows.
  const auto userDefined = std::count_if(table.indexes.begin(), table.indexes.end(),
                                         [](const Index* index) { return index->userDefined; });
  w.U32(static_cast<uint32_t>(userDefined));
  for (const Index* index : table.indexes) {
    if (index->userDefined) AppendKeyText(w, index->columns);
  }
}

// Whether every variable text of the table fits the length word that precedes it.
bool FitsLengthWords(const TableDefinition& table) {
  auto fits = [](size_t length) { return length <= format::kMaxVariableTextLength; };
  if (!fits(table.relationalExpression.size())) return false;
  if (!fits(JoinNames(ColumnNames(table.primaryKey)).size())) return false;
  for (const ForeignKey* key : table.foreignKeys) {
    // This repeats the minimum area of AppendForeignKey, and the two must stay in step. Area and
    // text are both tested because the larger one decides the length word.
    const size_t area = format::kForeignKeyTextBytesPerColumn * key->columns.size() +
                        format::kForeignKeyTextExtraBytes;
    if (!fits(area) || !fits(JoinNames(ColumnNames(key->columns)).size())) return false;
  }
  for (const Index* index : table.indexes) {
    if (!fits(JoinNames(ColumnNames(index->columns)).size())) return false;
  }
  return true;
}

bool WriteBlock(Session& session, platform::DosHandle file, const std::vector<uint8_t>& block) {
  uint32_t written = 0;
  const auto size = static_cast<uint32_t>(block.size());
  // The number of bytes written is checked along with the error code, because a full disk can give
  // a short write without an error.
  const platform::DosError error = platform::DosWrite(file, block.data(), size, &written);
  return CheckWriteResult(session, error, size, written);
}

}  // namespace

std::string TemporaryCatalogPath(const Catalog& catalog) {
  // The directory must already end in its separator, as nothing is put between the parts:
  // "C:\DATA\" and "SALES" give "C:\DATA\SALES.@@@".
  return catalog.directory + catalog.name + ".@@@";
}

std::vector<uint8_t> EncodeCatalogHeader(const Catalog& catalog) {
  std::vector<uint8_t> out;
  out.reserve(format::kHeaderSize);
  ByteWriter w(out);
  w.U32(catalog.versionStamp);
  w.TextField(catalog.name, format::kCatalogNameFieldSize);
  w.Bytes(catalog.reserved.data(), catalog.reserved.size());
  // The count promises this many entries after the header, so WriteCatalogFile must write one for
  // each table.
  w.U32(static_cast<uint32_t>(catalog.tables.size()));
  return out;
}

bool EncodeTableEntry(Session& session, const TableDefinition& table, std::vector<uint8_t>& out) {
  // Tested before the first byte is appended, so a refused table leaves the output as it was.
  if (!FitsLengthWords(table)) {
    AddMessage(session, "Table " + Quoted(table.name) +
                            " is too large to be stored in the catalog file.");
    return false;
  }
  ByteWriter w(out);
  const bool derived = table.IsDerived();
  w.U16(derived ? format::kKindDerived : format::kKindBase);
  w.U16(table.format);
  w.TextField(table.name, format::kTableNameFieldSize);
  // A derived table keeps the index and file name fields at full size but blank, so the fields
  // after them stay at the same offsets for both kinds.
  w.TextField(derived ? "" : table.indexName, format::kIndexNameFieldSize);
  w.TextField(derived ? "" : table.fileName, format::kTableFileNameFieldSize);
  w.TextField(table.oldFormatExtension, format::kOldExtensionFieldSize);
  if (derived) {
    AppendLengthPrefixedText(w, table.relationalExpression);
  } else {
    w.U16(0);
  }
  w.U32(table.versionStamp);
  w.Bytes(table.reserved.data(), table.reserved.size());
  if (!derived) AppendBaseBody(out, table);
  return true;
}

bool WriteCatalogFile(Session& session, const Catalog& catalog) {
  const std::string temporary = TemporaryCatalogPath(catalog);
  platform::DosHandle file = 0;
  if (platform::DosCreate(temporary, 0, &file) != platform::dos::kOk) {
    InternalFailure(session, kCannotCreateTemporaryFile);
    return false;
  }
  // Only usable once the file has been created and while it is still open. It closes before
  // deleting, since an open file cannot be deleted, and returns false so that callers can return
  // its result directly.
  auto abandon = [&temporary, &file]() {
    platform::DosClose(file);
    platform::DosDelete(temporary);
    return false;
  };
  if (!WriteBlock(session, file, EncodeCatalogHeader(catalog))) return abandon();
  for (const auto& table : catalog.tables) {
    std::vector<uint8_t> entry;
    if (!EncodeTableEntry(session, *table, entry) || !WriteBlock(session, file, entry)) {
      return abandon();
    }
  }
  // The complete file reaches the disk before it replaces the old one.
  if (!CheckWriteResult(session, platform::DosFlush(file), 0, 0)) return abandon();
  // A failed close does not go through abandon, which would close the same handle a second time.
  if (!CheckWriteResult(session, platform::DosClose(file), 0, 0)) {
    platform::DosDelete(temporary);
    return false;
  }
  platform::DosDelete(catalog.FilePath());  // a missing catalog file is not an error
  // DosRename does not replace an existing file, so the old catalog file has to be gone by now.
  if (platform::DosRename(temporary, catalog.FilePath()) != platform::dos::kOk) {
    // The temporary file keeps the catalog; it is not deleted.
    InternalFailure(session, kCannotRenameTemporaryFile);
    return false;
  }
  return true;
}

}  // namespace k8::catalog
