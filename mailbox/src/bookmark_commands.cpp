// The File menu's "Import Bookmarks..." and "Export Bookmarks...": a file chosen in the file
// dialog, the transfer through the program's own session, the outcome in a message box.
#include <string>

#include "bookmark_transfer.h"
#include "main_window.h"
#include "platform/commdlg.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "program.h"
#include "resource_ids.h"

using namespace platform;

namespace mailbox {
namespace {

// "Bookmark Files (*.html)" with "*.html;*.htm", then all files; "+" stands for the zero.
std::string BookmarkFilter() {
  std::string filter = "Bookmark Files (*.html)+*.html;*.htm+All Files (*.*)+*+";
  for (char& c : filter) {
    if (c == '+') c = '\0';
  }
  return filter;
}

// The chosen path, or empty when the dialog was cancelled.
std::string ChooseBookmarkFile(HWND owner, bool save) {
  std::string filter = BookmarkFilter();
  char file[256] = "";
  OPENFILENAME request;
  request.hwndOwner = owner;
  request.lpstrFilter = filter.c_str();
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  request.lpstrTitle = save ? "Export Bookmarks" : "Import Bookmarks";
  if (save) {
    request.lpstrDefExt = "html";
    request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
  } else {
    request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  }
  bool chosen = save ? GetSaveFileName(&request) : GetOpenFileName(&request);
  return chosen ? std::string(file) : std::string();
}

// The lists that show addresses and user types, filled again after an import.
void Refill(HWND hwnd) {
  Program& p = TheProgram();
  p.db->DB_DATATOLISTBOX(p.catalogName.c_str(), p.catalogFile.c_str(),
                         "Types PROJECT (Type_Desc)", GetDlgItem(hwnd, kTypeDescriptionList),
                         nullptr, 1);
  if (p.currentType != 0) ChooseType(hwnd, p.currentType);
}

}  // namespace

void ImportBookmarksCommand(HWND hwnd) {
  std::string path = ChooseBookmarkFile(hwnd, false);
  if (path.empty()) return;
  Program& p = TheProgram();
  BookmarkReading reading;
  ImportCounts counts;
  std::string problem;
  if (!ReadBookmarkFile(path, &reading, &problem)) {
    MessageBox(hwnd, problem + " Nothing was imported.", "Bookmarks Not Imported",
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!ImportBookmarks(*p.db, p.user, p.listTable, reading, &counts, &problem)) {
    MessageBox(hwnd, path + ", " + problem, "Bookmarks Not Imported", MB_OK | MB_ICONEXCLAMATION);
    Refill(hwnd);
    return;
  }
  Refill(hwnd);
  MessageBox(hwnd, "Imported " + path + ": " + ImportReport(counts), "Bookmarks Imported",
             MB_OK | MB_ICONINFORMATION);
}

void ExportBookmarksCommand(HWND hwnd) {
  std::string path = ChooseBookmarkFile(hwnd, true);
  if (path.empty()) return;
  Program& p = TheProgram();
  std::string problem;
  int written = ExportBookmarks(*p.db, p.user, p.listTable, path, &problem);
  if (written < 0) {
    MessageBox(hwnd, problem, "Bookmarks Not Exported", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  MessageBox(hwnd, "Exported " + std::to_string(written) + " addresses to " + path + ".",
             "Bookmarks Exported", MB_OK | MB_ICONINFORMATION);
}

}  // namespace mailbox
