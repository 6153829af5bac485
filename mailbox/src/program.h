// The program-wide state of the address book: one of each for the running program.
#pragma once
#include <array>
#include <string>

#include "engine_api.h"
#include "internet_types.h"
#include "platform/window.h"

namespace mailbox {

struct Program {
  platform::HINSTANCE instance = 0;
  platform::HWND mainWindow = 0;
  const Engine* db = nullptr;
  K8USER user = 0;
  std::string catalogName = "mailbox";
  std::string catalogFile;
  std::string settingsFile;
  K8TABLE listTable = 0;
  K8TABLE typesTable = 0;  // while the editing dialog is open
  K8TABLE itypeTable = 0;  // while the editing dialog is open
  // Indexed by Internet type code 1 to 5 (index 0 unused).
  std::array<std::string, kInternetTypeCount + 1> programPaths;
  std::array<std::string, kInternetTypeCount + 1> programTitles;
  std::string favoriteCount;
  int currentType = 0;
  std::string today;  // "MM/DD/YYYY", made once at start-up
  int16_t found = 0;  // written by every row-positioning call
  bool settingsUnwritableShown = false;
  platform::UINT lastStartedProgram = 0;  // WinExec's instance of the last program started
  // The dialogs while they are open (the type dialog updates the editing dialog's list).
  platform::HWND listEditDialog = 0;
  platform::HWND addTypesDialog = 0;
  platform::HWND setupDialog = 0;
  platform::HWND switchDialog = 0;
  platform::HWND aboutDialog = 0;
  platform::HWND creditsDialog = 0;
};

// The one program state.
Program& TheProgram();

}  // namespace mailbox
