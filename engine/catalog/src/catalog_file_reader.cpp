// Reading the catalog file: checks the header, then replays the definition calls table by table.
// Counts and lengths come from the file and are never trusted beyond the bytes actually read:
// a damaged or truncated file ends in a reported error, never in a crash.
#include <array>

#include "byte_codec.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_format.h"
#include "catalog/catalog_lifecycle.h"
#include "catalog/definition.h"
#include "frame/warnings.h"
#include "key_definition.h"
#include "messages.h"

namespace k8::catalog {
namespace {

// Internal failure numbers of the reader: state the writer never produces.
constexpr int kInvalidColumnType = 7;
// The numbers 8 to 13 tell which item could not be read, because ReadItem treats a read error and
// a short read alike.
constexpr int kShortPrimaryKeyText = 8;
constexpr int kShortForeignKeyText = 9;
constexpr int kShortForeignKeyOptions = 10;
constexpr int kShortReferencedTable = 11;
constexpr int kShortIndexLength = 12;
constexpr int kShortIndexText = 13;

class CatalogFileReader {
 public:
  // The reader only borrows the file handle and does not close it. Session and catalog are held by
  // reference and must outlive the reader.
  CatalogFileReader(Session& session, Catalog& catalog, platform::DosHandle file,
                    std::string fileText)
      : session_(session), catalog_(catalog), file_(file), fileText_(std::move(fileText)) {}

  bool Read() {
    if (!ReadHeader()) return false;
    // A zero or negative count runs no round and gives a catalog without tables. A count that is
    // too large ends in a failed read at the first table header that is not there.
    for (int32_t i = 0; i < tableCount_; ++i) {
      if (!ReadTable()) return false;
    }
    return true;
  }

 private:
  // Reads through the file block helper (its messages on a failed or short read).
  bool ReadBlock(uint8_t* buffer, size_t size) {
    uint32_t done = 0;
    const platform::DosError error =
        platform::DosRead(file_, buffer, static_cast<uint32_t>(size), &done);
    return CheckReadResult(session_, error, static_cast<uint32_t>(size), done);
  }
  // Reads an item whose failure is an internal failure of its own number.
  bool ReadItem(uint8_t* buffer, size_t size, int failureNumber) {
    uint32_t done = 0;
    const platform::DosError error =
        platform::DosRead(file_, buffer, static_cast<uint32_t>(size), &done);
    // The byte count is checked as well, because a read at the end of the file can succeed and
    // still deliver less than was asked for.
    if (error == platform::dos::kOk && done == size) return true;
    InternalFailure(session_, failureNumber);
    return false;
  }
  bool ReadBytes(std::vector<uint8_t>& buffer, size_t size) {
    // The buffer is allocated before the read, so the size must be bounded. It is: callers pass
    // either a 16-bit length from the file (at most 65535) or a sum of fixed field sizes. Size 0
    // succeeds without touching the file.
    buffer.assign(size, 0);
    return size == 0 || ReadBlock(buffer.data(), size);
  }
  bool ReadU16(uint16_t* value) {
    uint8_t b[2];
    if (!ReadBlock(b, sizeof b)) return false;
    *value = ReadLE16(b);
    return true;
  }
  bool ReadI32(int32_t* value) {
    uint8_t b[4];
    if (!ReadBlock(b, sizeof b)) return false;
    *value = static_cast<int32_t>(ReadLE32(b));
    return true;
  }
  void Fail(std::string_view message) { AddMessage(session_, message); }

  bool ReadHeader() {
    std::array<uint8_t, format::kHeaderStampSize> stamp{};
    if (!ReadBlock(stamp.data(), stamp.size())) return false;
    const uint32_t version = ReadLE32(stamp.data());
    // The stamp decides whether the rest of the layout can be relied on, so both version tests
    // come before any further field is read.
    if (version == format::kOldTesselVersionStamp) {
      // The file name is not followed by a closing quote.
      Fail("Database system catalog \"" + fileText_ +
           " is in an old Tessel format. It must be converted.");
      return false;
    }
    if (version != format::kVersionStamp) {
      Fail("Database system catalog " + Quoted(fileText_) +
           " is not a catalog - incorrect version number.");
      return false;
    }
    std::array<uint8_t, format::kCatalogNameFieldSize> nameField{};
    if (!ReadBlock(nameField.data(), nameField.size())) return false;
    const std::string storedName = ReadTextField(nameField.data(), nameField.size());
    // The catalog must already carry the name it is expected to have. Case does not matter: a
    // catalog named "Sales" accepts a file that stores "SALES".
    if (!EqualsNoCase(storedName, catalog_.name)) {
      Fail("The file " + Quoted(fileText_) + " does not contain the system catalog for " +
           Quoted(catalog_.name) + ".");
      return false;
    }
    if (!ReadBlock(catalog_.reserved.data(), catalog_.reserved.size())) return false;
    return ReadI32(&tableCount_);
  }

  // A table is a fixed-size header, then as many expression bytes as the header states, then a
  // body that depends on the kind. Tables are defined in file order, which matters because a
  // derived table is analysed against the tables already in the catalog.
  bool ReadTable() {
    std::array<uint8_t, format::kTableHeaderSize> header{};
    if (!ReadBlock(header.data(), header.size())) return false;
    const uint16_t kind = ReadLE16(&header[format::kTableKindOffset]);
    const uint16_t formatWord = ReadLE16(&header[format::kTableFormatOffset]);
    auto text = [&header](size_t offset, size_t size) {
      return ReadTextField(&header[offset], size);
    };
    const std::string name = text(format::kTableNameOffset, format::kTableNameFieldSize);
    const std::string indexName =
        text(format::kTableIndexNameOffset, format::kIndexNameFieldSize);
    const std::string fileName =
        text(format::kTableFileNameOffset, format::kTableFileNameFieldSize);
    const std::string oldExtension =
        text(format::kTableOldExtensionOffset, format::kOldExtensionFieldSize);
    const uint16_t expressionLength = ReadLE16(&header[format::kTableExpressionLengthOffset]);

    TableDefinition* table = nullptr;
    if (kind == format::kKindBase) {
      std::vector<uint8_t> ignored;  // a base table has no expression; skip one if present
      // The bytes have to be consumed even though nothing uses them; otherwise ReadBaseBody would
      // take them for the table's version stamp.
      if (!ReadBytes(ignored, expressionLength)) return false;
      table = DefineTable(session_, catalog_,
                          BaseTableArgs{name, fileName, indexName, formatWord, oldExtension});
      if (!table) return false;
      return ReadBaseBody(*table);
    }
    if (kind == format::kKindDerived) {
      // A derived table is defined by its expression alone, so a length of 0 leaves nothing to
      // build it from and ends the reading.
      if (expressionLength == 0) {
        Fail("Error reading system catalog (6).");
        return false;
      }
      std::vector<uint8_t> expression;
      if (!ReadBytes(expression, expressionLength)) return false;
      // The text ends at its first zero, so the stored length may include a terminator: the five
      // bytes "ABC", 0, 0 give the expression "ABC".
      table = DefineDerivedTable(session_, catalog_, name,
                                 ReadTextField(expression.data(), expression.size()));
      if (!table) return false;
      return ReadStampAndReserved(*table);
    }
    // The size of the body follows from the kind. With an unknown kind the start of the next table
    // cannot be found, so reading stops here instead of skipping the table.
    Fail("Error reading system catalog - table " + Quoted(name) + " has an invalid kind.");
    return false;
  }

  bool ReadStampAndReserved(TableDefinition& table) {
    uint8_t stamp[4];
    if (!ReadBlock(stamp, sizeof stamp)) return false;
    // Replaces the current stamp that a new table definition starts with, so that the record keeps
    // the value from the file.
    table.versionStamp = ReadLE32(stamp);
    return ReadBlock(table.reserved.data(), table.reserved.size());
  }

  // Reads the rest of a base table: stamp and reserved bytes, the settings block, the columns,
  // then the keys and indexes. The columns come first because keys and indexes refer to them by
  // name.
  bool ReadBaseBody(TableDefinition& table) {
    if (!ReadStampAndReserved(table)) return false;
    std::array<uint8_t, format::kBaseSettingsSize> settings{};
    if (!ReadBlock(settings.data(), settings.size())) return false;
    table.characterOverflows =
        static_cast<int16_t>(ReadLE16(&settings[format::kCharacterOverflowsOffset]));
    table.numericOverflows =
        static_cast<int16_t>(ReadLE16(&settings[format::kNumericOverflowsOffset]));
    table.conversionErrors =
        static_cast<int16_t>(ReadLE16(&settings[format::kConversionErrorsOffset]));
    const auto columnCount = static_cast<int32_t>(ReadLE32(&settings[format::kColumnCountOffset]));
    for (int32_t i = 0; i < columnCount; ++i) {
      if (!ReadColumn(table)) return false;
    }
    // The operands run from left to right and stop at the first failure. Their order is the order
    // of the sections in the file and cannot be changed on its own.
    return ReadPrimaryKey(table) && ReadForeignKeys(table) && ReadIndexes(table);
  }

  bool ReadColumn(TableDefinition& table) {
    uint16_t typeCode = 0;
    if (!ReadU16(&typeCode)) return false;
    // The type code must be checked before it is used, since it decides which optional fields
    // follow and how many bytes the entry has.
    if (!IsColumnTypeCode(typeCode)) {
      InternalFailure(session_, kInvalidColumnType);
      return false;
    }
    const auto type = static_cast<ColumnType>(typeCode);
    // The optional fields by type: Character has a default and a width; Numeric has a default, a
    // width and decimals; AutoKey has a width but no default; every other type has only a default.
    const bool hasDefault = type != ColumnType::kAutoKey;
    const bool hasWidth = type == ColumnType::kCharacter || type == ColumnType::kNumeric ||
                          type == ColumnType::kAutoKey;
    const bool hasDecimals = type == ColumnType::kNumeric;
    // The common part is counted from the name on, because ReadU16 has already consumed the type
    // code. The parts added here must match the fields taken from the entry below, or p would run
    // past the buffer or leave bytes undecoded.
    const size_t size = format::kColumnCommonSize - format::kColumnNameOffset +
                        (hasDefault ? format::kDefaultValueFieldSize : 0) +
                        (hasWidth ? format::kWidthFieldSize : 0) +
                        (hasDecimals ? format::kDecimalsFieldSize : 0);
    std::vector<uint8_t> entry;
    if (!ReadBytes(entry, size)) return false;
    const uint8_t* p = entry.data();
    ColumnArgs args;
    const std::string name = ReadTextField(p, format::kColumnNameFieldSize);
    p += format::kColumnNameFieldSize;
    args.name = name;
    args.type = static_cast<int16_t>(typeCode);
    args.id = static_cast<int32_t>(ReadLE32(p));
    p += 4;
    std::string defaultValue;
    if (hasDefault) {
      defaultValue = ReadTextField(p, format::kDefaultValueFieldSize);
      p += format::kDefaultValueFieldSize;
    }
    // For an AutoKey column, which stores no default, this passes an empty text.
    args.defaultValue = defaultValue;
    if (hasWidth) {
      // The cast keeps the bit pattern, so the stored bytes FF FF arrive as -1 and not as 65535.
      args.width = static_cast<int16_t>(ReadLE16(p));
      p += format::kWidthFieldSize;
    }
    // Decimals are the last field of an entry, so p is not moved on. Types without a width or
    // decimals leave those members as ColumnArgs initialises them.
    if (hasDecimals) args.decimals = static_cast<int16_t>(ReadLE16(p));
    return DefineColumn(session_, table, args) != nullptr;
  }

  // The key is stored as a 16-bit length and a column list such as "LAST + FIRST". Length 0 means
  // that the table has no primary key, and nothing is defined.
  bool ReadPrimaryKey(TableDefinition& table) {
    uint16_t length = 0;
    if (!ReadU16(&length)) return false;
    if (length == 0) return true;
    std::vector<uint8_t> text(length, 0);
    if (!ReadItem(text.data(), text.size(), kShortPrimaryKeyText)) return false;
    return DefinePrimaryKey(session_, table, ReadTextField(text.data(), text.size()));
  }

  // Each entry holds the length of the column list, the list, the option bits and the referenced
  // table's name in a fixed-size field. The bytes are read in that order, though the options are
  // passed last to DefineForeignKey.
  bool ReadForeignKeys(TableDefinition& table) {
    int32_t count = 0;
    if (!ReadI32(&count)) return false;
    for (int32_t i = 0; i < count; ++i) {
      uint16_t length = 0;
      if (!ReadU16(&length)) return false;
      std::vector<uint8_t> text(length, 0);
      // Unlike for the primary key, length 0 does not mean "none" here: no text is read, but the
      // rest of the entry is, and DefineForeignKey receives an empty column list.
      if (length > 0 && !ReadItem(text.data(), text.size(), kShortForeignKeyText)) return false;
      uint8_t options[2];
      if (!ReadItem(options, sizeof options, kShortForeignKeyOptions)) return false;
      std::array<uint8_t, format::kReferencedTableFieldSize> referenced{};
      if (!ReadItem(referenced.data(), referenced.size(), kShortReferencedTable)) return false;
      if (!DefineForeignKey(session_, table, ReadTextField(text.data(), text.size()),
                            ReadTextField(referenced.data(), referenced.size()),
                            ReadLE16(options))) {
        // This general message comes in addition to any that DefineForeignKey has added.
        Fail("Error reading system catalog.");
        return false;
      }
    }
    return true;
  }

  bool ReadIndexes(TableDefinition& table) {
    int32_t count = 0;
    if (!ReadI32(&count)) return false;
    for (int32_t i = 0; i < count; ++i) {
      uint8_t lengthBytes[2];
      if (!ReadItem(lengthBytes, sizeof lengthBytes, kShortIndexLength)) return false;
      std::vector<uint8_t> text(ReadLE16(lengthBytes), 0);
      if (!text.empty() && !ReadItem(text.data(), text.size(), kShortIndexText)) return false;
      const std::string columns = ReadTextField(text.data(), text.size());
      if (!DefineStoredIndex(session_, table, columns)) return false;
    }
    return true;
  }

  Session& session_;
  Catalog& catalog_;
  platform::DosHandle file_;
  std::string fileText_;
  // Set by the last step of ReadHeader, so it is meaningful only after that has succeeded.
  int32_t tableCount_ = 0;
};

}  // namespace

// With openedFile 0 the file is opened here from the path. Otherwise the given handle is read from
// its current position, which must be the start of the catalog, and the path serves only for
// messages. Either way the catalog takes the handle over.
bool ReadCatalogInto(Session& session, Catalog& catalog, std::string_view path,
                     platform::DosHandle openedFile) {
  const std::string fileText(path);
  platform::DosHandle file = openedFile;
  if (file == 0) {
    const platform::DosError error = platform::DosOpen(fileText, platform::kAccessRead, &file);
    // A missing file and a file in use get messages of their own; any other error gets the general
    // one. The catalog has not been touched at this point and keeps the file it had.
    if (error == platform::dos::kFileNotFound) {
      AddMessage(session, "Cannot find system catalog " + Quoted(catalog.name) + " in file " +
                              Quoted(fileText) + ".");
      return false;
    }
    if (error == platform::dos::kAccessDenied) {
      AddMessage(session, "The system catalog " + Quoted(fileText) +
                              " is being used by another user.");
      return false;
    }
    if (error != platform::dos::kOk) {
      AddMessage(session, "An error occurred loading the system catalog " + Quoted(fileText) + ".");
      return false;
    }
  }
  // An earlier file is closed before its handle is overwritten, as nothing else would close it. A
  // caller must therefore not pass the catalog's own current handle as openedFile.
  if (catalog.file != 0) platform::DosClose(catalog.file);
  catalog.file = file;  // stays attached; closed when the catalog is freed
  // If reading fails, the catalog keeps the file and whatever was defined before the failure;
  // discarding it is up to the caller.
  return CatalogFileReader(session, catalog, file, fileText).Read();
}

std::unique_ptr<Catalog> ReadCatalogFile(Session& session, const TextArg& name,
                                         std::string_view path) {
  std::unique_ptr<Catalog> catalog = NewCatalog(session, name, path);
  // The null test must come first, since the catalog is dereferenced for the second call. When
  // reading fails, returning nullptr destroys the partly filled catalog, which also closes its
  // file and releases its handle.
  if (!catalog || !ReadCatalogInto(session, *catalog, path)) return nullptr;
  return catalog;
}

}  // namespace k8::catalog
