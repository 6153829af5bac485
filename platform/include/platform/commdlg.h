// The open-file and save-file dialogs: Qt's own file dialog (never the desktop's), or a test hook.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

constexpr uint32_t OFN_READONLY = 0x00000001;
constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;
constexpr uint32_t OFN_NOCHANGEDIR = 0x00000008;
constexpr uint32_t OFN_PATHMUSTEXIST = 0x00000800;
constexpr uint32_t OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAME {
  HWND hwndOwner = 0;
  // Pairs of zero-terminated texts (description, patterns separated by ";"), ended by an empty
  // text: "Program Files (*.exe)\0*.exe;*.com\0\0".
  const char* lpstrFilter = nullptr;
  uint32_t nFilterIndex = 1;  // from 1
  char* lpstrFile = nullptr;  // in: initial name; out: the full path
  uint32_t nMaxFile = 0;
  char* lpstrFileTitle = nullptr;  // out: the name without directory
  uint32_t nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;  // nullptr: the current directory
  const char* lpstrTitle = nullptr;
  const char* lpstrDefExt = nullptr;
  uint32_t Flags = 0;
};

// What the hook sees of a request.
struct FileDialogRequest {
  std::string title;
  std::string initialDirectory;
  std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
  uint32_t flags = 0;
  bool save = false;  // the save-file dialog
};
// Answers the chosen full path, or false for Cancel. Install an empty function to remove it.
using FileDialogHook = std::function<bool(const FileDialogRequest& request, std::string* path)>;
K8_PLATFORM_API void SetFileDialogHook(FileDialogHook hook);

// The hook, else Qt's dialog when a GUI application runs; false (Cancel) otherwise, and when the
// chosen path does not fit the buffers.
K8_PLATFORM_API bool GetOpenFileName(OPENFILENAME* request);
// The same for a file to write: the path need not exist; OFN_OVERWRITEPROMPT asks before an
// existing file is chosen; lpstrDefExt is added to a name typed without extension.
K8_PLATFORM_API bool GetSaveFileName(OPENFILENAME* request);

}  // namespace platform
