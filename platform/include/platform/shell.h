// Programs, help and system information.
#pragma once
#include <cstdint>
#include <string>
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// Starts a host program. The command line is split into arguments at blanks (double quotes keep
// blanks inside one); the program is looked for as named (a "\" separates directories, names
// compare without case when the exact name is missing, a ".exe" or ".com" ending may be left off)
// or along PATH. "Winhelp.exe <file>" opens the layer's help window instead. Answers above 32 on
// success (an instance number), 2 when the program is not found, 3 when its directory is not,
// 11 when it is not an executable, 0 when the system could not start it.
K8_PLATFORM_API UINT WinExec(const std::string& commandLine, int showCommand);
// Waits for a program started by WinExec and gives its exit status; false for an unknown
// instance. For tools and tests: Windows programs never wait for each other.
K8_PLATFORM_API bool WaitForProgram(UINT instance, int* exitStatus);

// Help. The help directory is the setting K8_HELP_DIR, else the first "docs/help" found beside
// or above the program (and in the current directory). A help file's pages are HTML in
// "<dir>/<file name without extension, lower case>/" when that folder exists, else in "<dir>"
// itself: "index.html" is the contents, and a keyword's topic is the page "<slug>.html", else the
// anchor "#<slug>" of the contents, where the slug is the keyword in lower case with every run of
// other characters than letters and digits made one "-" ("Adding And Editing Addresses" gives
// "adding-and-editing-addresses").
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_PARTIALKEY = 0x0105;
// data: the keyword (a const char*) for HELP_KEY and HELP_PARTIALKEY, the context number for
// HELP_CONTEXT. Opens (or moves) the help window; false without a GUI application or when the
// help file has no pages. The window is placed beside the window it helps with (hwnd, else the
// window with the focus) and kept above it; it has Back, Forward and find in page, and Escape
// or Ctrl+W close it.
K8_PLATFORM_API bool WinHelp(HWND hwnd, const std::string& helpFile, UINT command,
                             uintptr_t data);
K8_PLATFORM_API bool WinHelp(HWND hwnd, const std::string& helpFile, UINT command,
                             const std::string& keyword);
K8_PLATFORM_API std::string HelpDirectory();
// F1 pressed anywhere in the window (a top-level window or dialog, or one it owns without a topic
// of its own) opens this topic of the help file; an empty keyword is the contents.
K8_PLATFORM_API void SetHelpTopic(HWND hwnd, const std::string& helpFile,
                                  const std::string& keyword);
// The page (with "#anchor" when it is one) that WinHelp shows; empty when there is none.
K8_PLATFORM_API std::string HelpTopicPath(const std::string& helpFile, UINT command,
                                          const std::string& keyword);
K8_PLATFORM_API std::string HelpKeywordSlug(const std::string& keyword);

// Free system resources in percent: GDI from the drawing objects in use, USER from the windows
// and menus, system the lower of those and the host's free memory.
constexpr UINT GFSR_SYSTEMRESOURCES = 0;
constexpr UINT GFSR_GDIRESOURCES = 1;
constexpr UINT GFSR_USERRESOURCES = 2;
K8_PLATFORM_API UINT GetFreeSystemResources(UINT kind);

}  // namespace platform
