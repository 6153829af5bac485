// The loader: libraries by their system names, procedures by ordinal through the library's
// ordinal table, reference counting.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/handles.h"
#include "platform/module.h"

namespace platform {
namespace {

constexpr const char* kLibrary = "K8TESTLB";

using AddProc = int (*)(int, int);
using NameProc = const char* (*)();

TEST(Loader, LoadsBySystemNameAndCountsEveryLoad) {
  HMODULE module = LoadLibrary(kLibrary);
  ASSERT_NE(module, 0) << LastLoadError();
  EXPECT_EQ(KindOfHandle(module), HandleKind::kModule);
  EXPECT_EQ(LoadLibrary("K8TESTLB.DLL"), module);
  EXPECT_EQ(LoadLibrary("k8testlb.dll"), module);
  // A DOS-style path to the library beside this test program.
  const std::string bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(LoadLibrary(bin + "\\K8TESTLB.DLL"), module);
  EXPECT_TRUE(FreeLibrary(module));
  // Three loads so far: the module stays until the third free.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_NE(GetProcAddress(module, 3), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetProcAddress(module, 3), nullptr);
  EXPECT_FALSE(FreeLibrary(module));

  HMODULE again = LoadLibrary(kLibrary);
  ASSERT_NE(again, 0);
  EXPECT_NE(again, module);  // a freed handle value does not come back at once
  EXPECT_TRUE(FreeLibrary(again));
}

TEST(Loader, NamesAreFoundWithoutRegardToCase) {
  HMODULE module = LoadLibrary("k8TestLb");
  ASSERT_NE(module, 0) << LastLoadError();
  EXPECT_NE(GetProcAddress(module, 12), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(Loader, OrdinalsReachTheFunctionOfTheirExportName) {
  HMODULE module = LoadLibrary(kLibrary);
  ASSERT_NE(module, 0) << LastLoadError();
  auto add = GetProcByOrdinal<AddProc>(module, 3);
  auto name = GetProcByOrdinal<NameProc>(module, 12);
  ASSERT_NE(add, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(add(20, 22), 42);
  EXPECT_STREQ(name(), "K8TESTLB");
  EXPECT_EQ(GetProcAddress(module, 4), nullptr);   // no such ordinal
  EXPECT_EQ(GetProcAddress(module, 40), nullptr);  // listed, but not in the library
  EXPECT_EQ(GetProcAddress(module, uint16_t{0}), nullptr);

  auto unlisted = reinterpret_cast<int (*)()>(GetProcAddress(module, "K8TEST_UNLISTED"));
  ASSERT_NE(unlisted, nullptr);
  EXPECT_EQ(unlisted(), 7);
  EXPECT_EQ(GetProcAddress(module, "K8TEST_NOT_DEFINED"), nullptr);
  EXPECT_EQ(GetProcAddress(module, static_cast<const char*>(nullptr)), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(Loader, MissingLibrariesAndForeignHandlesAreRefused) {
  EXPECT_EQ(LoadLibrary("K8NOSUCH.DLL"), 0);
  EXPECT_NE(LastLoadError().find("K8NOSUCH"), std::string::npos) << LastLoadError();

  int object = 0;
  HANDLE16 window = RegisterHandle(HandleKind::kWindow, &object);
  ASSERT_NE(window, 0);
  EXPECT_EQ(GetProcAddress(window, 3), nullptr);
  EXPECT_FALSE(FreeLibrary(window));
  EXPECT_EQ(LookupHandle(window, HandleKind::kWindow), &object);  // untouched by the loader
  EXPECT_TRUE(ReleaseHandle(window));
  EXPECT_EQ(GetProcAddress(HMODULE{0}, 3), nullptr);
}

TEST(Loader, ALibraryThatFailsToLoadReportsWhy) {
  EXPECT_EQ(LoadLibrary("K8BROKEN"), 0);
  EXPECT_NE(LastLoadError().find("K8BROKEN_NOWHERE"), std::string::npos) << LastLoadError();
}

}  // namespace
}  // namespace platform
