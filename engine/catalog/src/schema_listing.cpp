/*
 * Lists a loaded catalog's tables, columns, keys and user-defined indexes, either into a text file
 * or onto a printer. SchemaTableLines produces the lines of one table for both outputs, with
 * ListingForm selecting the differences in layout. The text file is composed in memory, headings
 * first, and written in one call. Printing leaves the headings out and draws line by line through
 * PrintedLines, which holds the position on the page. The printing code starts and ends pages only
 * between pages, so the caller must have the document and its first page started, and must finish
 * them afterwards.
 */
#include "catalog/schema_listing.h"

#include <cstdio>

#include "catalog/catalog_lifecycle.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/dosfile.h"
#include "platform/gdi.h"
#include "platform/printing.h"

namespace k8::catalog {
namespace {

constexpr size_t kColumnNameField = 41;
constexpr int kFirstPrintedLine = 5;
// A table that would start within this many lines of a page's last line starts a new page.
constexpr int kTableStartReserve = 5;

// Pads but never cuts: a name of 41 characters or more runs straight into the type text.
std::string PaddedRight(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Three is a minimum width: 8 becomes two spaces and the digit, while 1234 keeps its four digits
// and shifts what follows.
std::string RightAligned3(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%3d", value);
  return buffer;
}

// A numeric column of width 8 with 2 decimals ends in "8.2" when printed and in "8 2" in the text
// file. Character columns look the same in both forms.
std::string TypePart(const Column& column, ListingForm form) {
  const bool printed = form == ListingForm::kPrinted;
  const int width = column.DisplayWidth();
  switch (column.Type()) {
    case ColumnType::kCharacter: return "Character " + RightAligned3(width);
    case ColumnType::kNumeric:
      return printed
                 ? "Numeric   " + RightAligned3(width) + "." + std::to_string(column.Decimals())
                 : "Numeric    " + std::to_string(width) + " " + std::to_string(column.Decimals());
    case ColumnType::kAutoKey:
      return printed ? "AutoKey   " + RightAligned3(width) : "AutoKey    " + std::to_string(width);
    case ColumnType::kDate: return "Date   ";
    case ColumnType::kLogical: return "Logical   ";
    case ColumnType::kMemo: return "Memo   ";
    case ColumnType::kBinary: return "Binary   ";
  }
  // Reached only by a type value outside the cases above, which then lists as a name without a
  // type.
  return std::string();
}

bool ListsDefault(const Column& column) {
  return column.Type() != ColumnType::kAutoKey && column.Type() != ColumnType::kBinary &&
         !column.DefaultValue().empty();
}

std::string JoinedNames(const std::vector<Column*>& columns, bool qualified) {
  std::string text;
  for (const Column* column : columns) {
    if (!text.empty()) text += " + ";
    text += qualified ? column->QualifiedName() : column->Name();
  }
  return text;
}

std::string TitleLine(const TableDefinition& table, ListingForm form) {
  if (table.IsDerived()) return table.name + "   (Derived Table)";
  if (form == ListingForm::kPrinted) {
    return table.name + "   (data in " + ToUpper(table.fileName) + " in dBase format)";
  }
  return table.name + "   (data in " + table.fileName + " in Tessel format)";
}

// Draws lines on a printer context, one per line height, paging at the page's last line.
class PrintedLines {
 public:
  explicit PrintedLines(platform::HDC printer) : printer_(printer) {
    // Set before measuring, so that the text height is in pixels like VERTRES and the division
    // below is between equal units.
    platform::SetMapMode(printer_, platform::MM_TEXT);
    platform::TEXTMETRIC metrics;
    platform::GetTextMetrics(printer_, &metrics);
    lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
    // Keeps the division below from dividing by zero.
    if (lineHeight_ <= 0) lineHeight_ = 1;
    // Index of the last line that fits completely: 3000 pixels at 50 per line give 60 lines,
    // numbered 0 to 59.
    lastLine_ = platform::GetDeviceCaps(printer_, platform::VERTRES) / lineHeight_ - 1;
  }

  // False once the job was aborted between pages.
  bool Draw(const std::string& line) {
    // The page changes only when a further line needs room, so a listing that ends exactly at the
    // bottom leaves no empty page behind.
    if (line_ > lastLine_ && !NewPage()) return false;
    const std::string& text = line.empty() ? kBlank : line;
    platform::TextOut(printer_, 0, line_ * lineHeight_, text);
    ++line_;
    return true;
  }

  bool StartTable() { return lastLine_ - line_ > kTableStartReserve || NewPage(); }

 private:
  // False both when the job was aborted and when the next page could not be started; the caller
  // stops drawing in either case.
  bool NewPage() {
    platform::EndPage(printer_);
    if (!platform::QueryAbort(printer_, 0)) return false;
    if (platform::StartPage(printer_) <= 0) return false;
    // Starting a page can reset the device context's attributes on some Windows versions, and the
    // line positions depend on pixel units.
    platform::SetMapMode(printer_, platform::MM_TEXT);
    line_ = 0;
    return true;
  }

  static inline const std::string kBlank = " ";
  platform::HDC printer_;
  int lineHeight_ = 1;
  int lastLine_ = 0;
  int line_ = kFirstPrintedLine;
};

}  // namespace

std::string SchemaColumnLine(const Column& column, ListingForm form) {
  std::string line = "   " + PaddedRight(column.Name(), kColumnNameField) + TypePart(column, form);
  if (ListsDefault(column)) line += "  Default \"" + column.DefaultValue() + "\"";
  return line;
}

std::vector<std::string> SchemaHeadingLines(const Catalog& catalog) {
  const std::string title = "Schema For Catalog \"" + catalog.name + "\"";
  // The rule is as long as the title, quotes included: 25 characters for a catalog named DEMO.
  return {title, std::string(title.size(), '='), "", "Tables", "======", ""};
}

std::vector<std::string> SchemaTableLines(const TableDefinition& table, ListingForm form) {
  const std::string blank = form == ListingForm::kPrinted ? " " : "";
  // Applies to primary and foreign keys; index lines below use plain column names even for a
  // derived table.
  const bool qualifiedKeys = table.IsDerived();
  std::vector<std::string> lines{TitleLine(table, form), blank};
  for (const Column* column : table.visibleColumns) {
    lines.push_back(SchemaColumnLine(*column, form));
  }
  if (!table.primaryKey.empty()) {
    lines.push_back(blank);
    lines.push_back("   Primary Key (" + JoinedNames(table.primaryKey, qualifiedKeys) + ")");
  }
  if (!table.foreignKeys.empty()) {
    lines.push_back(blank);
    for (const ForeignKey* key : table.foreignKeys) {
      lines.push_back("   Foreign Key (" + JoinedNames(key->columns, qualifiedKeys) +
                      ") references " + key->referencedTable);
    }
  }
  // Makes the blank line appear once, before the first user-defined index, and not at all when the
  // table has only key indexes.
  bool indexHeading = false;
  for (const Index* index : table.indexes) {
    if (!index->userDefined) continue;
    if (!indexHeading) lines.push_back(blank);
    indexHeading = true;
    lines.push_back("   Index (" + JoinedNames(index->columns, false) + ")");
  }
  lines.push_back(blank);
  if (form == ListingForm::kPrinted) lines.push_back(blank);
  return lines;
}

bool WriteSchemaTextFile(Session& session, const TextArg& catalogName, const TextArg& fileName) {
  const std::string_view wanted = catalogName.value_or("");
  const Catalog* catalog = FindLoadedCatalog(session, wanted);
  if (!catalog) {
    AddMessage(session, "The catalog " + Quoted(wanted) + " is not currently open.");
    return false;
  }
  std::string text;
  auto append = [&text](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) text += line + "\r\n";
  };
  append(SchemaHeadingLines(*catalog));
  for (const auto& table : catalog->tables)
    append(SchemaTableLines(*table, ListingForm::kTextFile));

  const std::string path(fileName.value_or(""));
  platform::DosHandle file = 0;
  platform::DosError error =
      path.empty() ? platform::dos::kFileNotFound : platform::DosCreate(path, 0, &file);
  if (error == 0) {
    uint32_t written = 0;
    error = platform::DosWrite(file, text.data(), static_cast<uint32_t>(text.size()), &written);
    // DOS can report success for a write that a full disk cut short, so the byte count has to be
    // compared as well.
    if (error == 0 && written != text.size()) error = platform::dos::kDiskFull;
    if (error == 0) error = platform::DosFlush(file);
    platform::DosClose(file);
    // A listing cut short is not left behind as if it were complete.
    if (error != 0) platform::DosDelete(path);
  }
  if (error != 0) {
    AddMessage(session, "The schema text file " + Quoted(path) +
                            " could not be written (DOS error " + std::to_string(error) + ").");
    return false;
  }
  return true;
}

// False means that nothing was drawn, for want of a catalog or a printer. A job stopped between
// pages still returns true and adds no message.
bool PrintSchemaText(Session& session, const TextArg& catalogName, platform::HDC printer) {
  const std::string_view wanted = catalogName.value_or("");
  const Catalog* catalog = FindLoadedCatalog(session, wanted);
  if (!catalog) {
    AddMessage(session, "The catalog " + Quoted(wanted) + " does not exist.");
    return false;
  }
  if (platform::GetDeviceCaps(printer, platform::TECHNOLOGY) != platform::DT_RASPRINTER) {
    AddMessage(session, "The schema cannot be printed: " + std::to_string(printer) +
                            " is not a printer device context.");
    return false;
  }
  PrintedLines out(printer);
  for (const auto& table : catalog->tables) {
    if (!out.StartTable()) return true;
    for (const std::string& line : SchemaTableLines(*table, ListingForm::kPrinted)) {
      if (!out.Draw(line)) return true;
    }
  }
  return true;
}

}  // namespace k8::catalog
