// k8view CATALOG-FILE [TABLE]: shows a table of a catalog in the engine's grid control.
#include "main_window.h"
#include "platform/app.h"

namespace {

int Entry(platform::HINSTANCE instance, platform::HINSTANCE previous, const char* commandLine,
          int showCommand) {
  return k8view::WinMain(instance, previous, commandLine, showCommand);
}

}  // namespace

int main(int argc, char** argv) { return platform::RunWinMain(argc, argv, Entry); }
