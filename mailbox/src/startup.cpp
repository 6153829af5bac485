/*
 * Takes the program from launch to exit. WinMain registers the window class, lets StartUp prepare
 * the program state, the engine session and the main window, then dispatches messages until
 * ShutDown posts the quit message. All steps share the one Program object, and a zero user handle
 * in it means that no engine session is open.
 */
#include "startup.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "dialogs.h"
#include "main_window.h"
#include "platform/controls.h"
#include "platform/dosfile.h"
#include "platform/gdi.h"
#include "platform/message_queue.h"
#include "platform/msgbox.h"
#include "program.h"
#include "resource_ids.h"
#include "resources.h"

using namespace platform;

namespace mailbox {
namespace {

// Makes a second ShutDown do nothing. StartUp clears it, so the program can be started again in
// the same process.
bool g_shutDown = false;

// The current directory as the host gives it, whatever its length: the 80-byte limit of the
// original would move both files to the root directory, where they are neither found nor
// writable.
std::string CurrentDirectory() {
  std::string dir(4096, '\0');
  if (!getcwd(dir.data(), dir.size())) return ".";
  dir.resize(dir.find('\0'));
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // The root directory becomes an empty text so that adding "/Wisp.ini" gives "/Wisp.ini" and not
  // "//Wisp.ini".
  return dir == "/" ? "" : dir;
}

bool CatalogFileExists(const std::string& path) {
  FindEntry entry;
  return DosFindFirst(path, 0, &entry) == dos::kOk;
}

}  // namespace

// Built on the first call. StartUp resets it by assignment, so references obtained earlier stay
// valid.
Program& TheProgram() {
  static Program program;
  return program;
}

// Local time, with tm_mon counted from 0 and tm_year from 1900: month 2, day 5, year 124 gives
// "03/05/2024". The form matches the date format StartUp sets in the engine.
std::string TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  auto twoDigits = [](int value) {
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
  };
  return twoDigits(local.tm_mon + 1) + "/" + twoDigits(local.tm_mday) + "/" +
         std::to_string(local.tm_year + 1900);
}

HWND StartUp(HINSTANCE instance) {
  Program& p = TheProgram();
  p = Program();
  p.instance = instance;
  g_shutDown = false;
  RegisterResources();

  Ctl3dRegister(instance);
  Ctl3dAutoSubclass(instance);

  std::string dir = CurrentDirectory();
  p.settingsFile = dir + "/Wisp.ini";
  p.catalogFile = dir + "/" + p.catalogName + ".sc";

  std::string problem;
  p.db = BindEngine(&problem);
  if (!p.db) {
    MessageBox(0, "WISP cannot start: " + problem + ".", "WISP", MB_OK | MB_ICONSTOP);
    return 0;
  }
  p.user = p.db->DB_INIT("LOOKOUT", K8Init_SingleUser);
  if (!p.user) return 0;  // the engine has shown why

  // Without its catalog the program has nothing to show; it says so and ends rather than
  // answering every action with the engine's error boxes.
  if (!CatalogFileExists(p.catalogFile)) {
    MessageBox(0,
               "The address catalog " + p.catalogFile +
                   " does not exist.  Create it with:  mailbox-init \"" +
                   (dir.empty() ? "/" : dir) + "\"",
               "WISP", MB_OK | MB_ICONSTOP);
    p.db->DB_EXIT(p.user);
    // ShutDown ends the session whenever this handle is set, so it is zeroed to prevent a second
    // DB_EXIT.
    p.user = 0;
    return 0;
  }
  if (p.db->DB_LOADCATALOG(p.user, p.catalogName.c_str(), p.catalogFile.c_str()) &&
      p.db->DB_OPENCATALOG(p.user, p.catalogName.c_str())) {
    p.db->DB_SETNOTIFYWINDOW(p.user, 0);
  }
  p.db->DB_SETDEFAULTDATEFORMAT(p.user, "MM/DD/YYYY");
  p.today = TodayText();

  // The window procedure already receives messages during this call, so the engine session, the
  // catalog and today's date have to be ready before it.
  HWND window = CreateWindow(kMainWindowClass, "WISP", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                             375, 400, 0, 0, instance, nullptr);
  if (!window) {
    MessageBox(0, "WISP cannot create its main window.", "WISP", MB_OK | MB_ICONSTOP);
    Ctl3dUnregister(instance);
    p.db->DB_EXIT(p.user);
    p.user = 0;
    return 0;
  }
  UpdateWindow(window);
  return window;
}

void ShutDown() {
  if (g_shutDown) return;
  g_shutDown = true;
  Program& p = TheProgram();
  Ctl3dUnregister(p.instance);
  if (p.db && p.user) p.db->DB_EXIT(p.user);
  p.user = 0;
  p.listTable = 0;
  PostQuitMessage(0);
}

// Modal: returns only once the dialog has ended, with the value its procedure gave to EndDialog.
intptr_t RunDialog(const char* templateName, HWND owner, DLGPROC proc) {
  return DialogBox(TheProgram().instance, templateName, owner, proc);
}

int WinMain(HINSTANCE instance, HINSTANCE previous, const char*, int) {
  if (!previous && !RegisterMainWindowClass(instance)) return 0;
  if (!StartUp(instance)) return 1;
  MSG msg;
  int got;
  // GetMessage gives 0 for the quit message and a negative value on failure. Both end the loop,
  // but only the first passes on the posted exit code; a failure returns 1.
  while ((got = GetMessage(&msg, 0, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

}  // namespace mailbox
