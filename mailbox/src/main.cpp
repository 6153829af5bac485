// mailbox: the Internet address book "WISP".
#include "platform/app.h"
#include "startup.h"

namespace {

// Gives RunWinMain a function of its own signature and passes the four arguments on to the
// program's WinMain unchanged.
int Entry(platform::HINSTANCE instance, platform::HINSTANCE previous, const char* commandLine,
          int showCommand) {
  return mailbox::WinMain(instance, previous, commandLine, showCommand);
}

}  // namespace

int main(int argc, char** argv) { return platform::RunWinMain(argc, argv, Entry); }
