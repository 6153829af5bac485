// k8view's main window: the grid control filling it, the menu, and the dialogs that pick a
// table, an order and a condition.
#pragma once
#include <memory>
#include <string>

#include "engine_calls.h"
#include "platform/window.h"
#include "viewer.h"

namespace k8view {

// Menu commands.
inline constexpr platform::UINT kOpenCatalogCommand = 201;
inline constexpr platform::UINT kTableCommand = 202;
inline constexpr platform::UINT kExitCommand = 209;
inline constexpr platform::UINT kOrderCommand = 211;
inline constexpr platform::UINT kConditionCommand = 212;
inline constexpr platform::UINT kNextPageCommand = 213;
inline constexpr platform::UINT kPreviousPageCommand = 214;
inline constexpr platform::UINT kCopyRowCommand = 221;
inline constexpr int kGridId = 100;
inline constexpr int kDialogListId = 101;
inline constexpr int kDialogEditId = 101;

inline constexpr char kMainClass[] = "K8ViewMain";
inline constexpr char kListDialog[] = "K8VIEW_LIST";
inline constexpr char kConditionDialog[] = "K8VIEW_CONDITION";

struct Program {
  const Engine* engine = nullptr;
  K8USER user = 0;
  std::unique_ptr<Viewer> viewer;
  platform::HWND main = 0;
  platform::HWND grid = 0;
};

Program& TheProgram();

// Binds the engine, starts the session and makes the main window (not shown yet); false with
// the problem when the engine cannot be had.
bool StartProgram(std::string* problem);
// Opens the catalog and shows the table, or asks for one when table is empty.
void OpenAndShow(const std::string& catalogFile, const std::string& table);
// Ends the session.
void EndProgram();
// The window's title for what it shows.
std::string TitleText(const Viewer& viewer);

int WinMain(platform::HINSTANCE instance, platform::HINSTANCE previous, const char* commandLine,
            int showCommand);

}  // namespace k8view
