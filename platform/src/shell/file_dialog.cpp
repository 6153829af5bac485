// The open-file and save-file dialogs: the test hook, or Qt's own QFileDialog run while the
// program's messages keep being dispatched.
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include "platform/commdlg.h"
#include "platform/message_queue.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// Made on first use and never freed, like the print dialog's hook; SetFileDialogHook assigns
// through the reference.
FileDialogHook& Hook() {
  static auto* hook = new FileDialogHook();
  return *hook;
}

// Turns the C structure into strings a hook can read; null pointers leave the request's fields at
// their defaults.
FileDialogRequest RequestOf(const OPENFILENAME& ofn, bool save) {
  FileDialogRequest request;
  request.save = save;
  if (ofn.lpstrTitle) request.title = ofn.lpstrTitle;
  if (ofn.lpstrInitialDir) request.initialDirectory = ofn.lpstrInitialDir;
  request.flags = ofn.Flags;
  // The filter is a run of null-terminated strings in pairs, closed by an empty one.
  // "Text\0*.txt\0All\0*.*\0\0" gives ("Text", "*.txt") and ("All", "*.*"), then p stands on the
  // closing null and the loop ends.
  for (const char* p = ofn.lpstrFilter; p && *p;) {
    std::string description = p;
    p += description.size() + 1;
    std::string patterns = p;
    p += patterns.size() + 1;
    request.filters.emplace_back(description, patterns);
    // An empty pattern means the closing null has already been stepped over, so reading on would
    // leave the caller's buffer. The description is kept with no patterns.
    if (patterns.empty()) break;
  }
  return request;
}

// "Program Files (*.exe)" with "*.exe;*.com" becomes "Program Files (*.exe) (*.exe *.com)": Qt
// reads the patterns from the last parentheses.
QStringList QtFilters(const FileDialogRequest& request) {
  QStringList filters;
  for (const auto& [description, patterns] : request.filters) {
    QString list = QtText(patterns);
    list.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QtText(description) + QStringLiteral(" (") + list + QLatin1Char(')');
  }
  return filters;
}

bool AskQtFileDialog(const OPENFILENAME& ofn, const FileDialogRequest& request, std::string* path) {
  WindowRecord* owner = FindWindowRecord(ofn.hwndOwner);
  QFileDialog dialog(owner && QtState(owner).widget ? QtState(owner).widget->window() : nullptr,
                     QtText(request.title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode((ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // QFileDialog asks before overwriting by default, so the question must be turned off unless the
  // caller wants it.
  if (request.save && !(ofn.Flags & OFN_OVERWRITEPROMPT)) {
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  if (ofn.lpstrDefExt) dialog.setDefaultSuffix(QtText(ofn.lpstrDefExt));
  if (!request.initialDirectory.empty()) dialog.setDirectory(QtText(request.initialDirectory));
  QStringList filters = QtFilters(request);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // nFilterIndex counts from 1, and 0 is taken as 1. With two filters, 2 selects filters[1],
    // while 3 is out of range and leaves Qt's own initial choice.
    qsizetype index = std::max<qsizetype>(1, ofn.nFilterIndex) - 1;
    if (index < filters.size()) dialog.selectNameFilter(filters[index]);
  }
  // Comes after setDirectory because a full path here moves the dialog to that file's directory,
  // overriding lpstrInitialDir.
  if (ofn.lpstrFile && *ofn.lpstrFile) dialog.selectFile(QtText(ofn.lpstrFile));
  if (!RunQtDialog(&dialog) || dialog.result() != QDialog::Accepted) return false;
  if (dialog.selectedFiles().isEmpty()) return false;
  *path = AnsiText(dialog.selectedFiles().front());
  return true;
}

// A null buffer means the caller does not want this text and counts as success. The size includes
// the terminator: "a.txt" needs 6 bytes, and with 5 nothing is written and the result is false,
// not a shortened name.
bool CopyOut(const std::string& text, char* buffer, uint32_t size) {
  if (!buffer) return true;
  if (text.size() + 1 > size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace
}  // namespace detail

void SetFileDialogHook(FileDialogHook hook) { detail::Hook() = std::move(hook); }

namespace detail {
namespace {

// Shared by both public calls. The hook replaces the dialog entirely, and without a hook or a GUI
// nothing is chosen, so the result is false as for a cancelled dialog.
bool RunFileDialog(OPENFILENAME* request, bool save) {
  if (!request) return false;
  FileDialogRequest asked = RequestOf(*request, save);
  std::string path;
  bool chosen = false;
  if (Hook()) {
    chosen = Hook()(asked, &path);
  } else if (GuiAvailable()) {
    chosen = AskQtFileDialog(*request, asked, &path);
  }
  if (!chosen) return false;
  std::string title = AnsiText(QFileInfo(QtText(path)).fileName());
  return CopyOut(path, request->lpstrFile, request->nMaxFile) &&
         CopyOut(title, request->lpstrFileTitle, request->nMaxFileTitle);
}

}  // namespace
}  // namespace detail

bool GetOpenFileName(OPENFILENAME* request) { return detail::RunFileDialog(request, false); }

bool GetSaveFileName(OPENFILENAME* request) { return detail::RunFileDialog(request, true); }

}  // namespace platform
