// The export table of the shared library, as a program binding by ordinal sees it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "K8DBN200.h"
#include "export_list.h"
#include "message_box_recorder.h"
#include "platform/module.h"

namespace {

struct ExportEntry {
  uint16_t ordinal;
  const char* name;
  const char* routine;
};

// Turns one line of the export list into a row. The name is made a string with #, while the
// routine must already be a string literal in the list.
#define K8_TEST_ENTRY(ordinal, name, routine) {ordinal, #name, routine},
const ExportEntry kExports[] = {K8_EXPORT_LIST(K8_TEST_ENTRY)};
#undef K8_TEST_ENTRY

class ExportTableTest : public ::testing::Test {
 protected:
  // Loads the library once for the whole suite; the tests share the handle and check it for 0
  // before using it.
  static void SetUpTestSuite() { module_ = platform::LoadLibrary("K8DBN200.DLL"); }
  static platform::HMODULE module_;
};
platform::HMODULE ExportTableTest::module_ = 0;

TEST_F(ExportTableTest, EveryOrdinalResolvesToTheFunctionOfThatName) {
  ASSERT_NE(module_, 0) << platform::LastLoadError();
  std::set<uint16_t> ordinals;
  std::set<std::string> names;
  for (const ExportEntry& e : kExports) {
    SCOPED_TRACE(e.name);
    // insert reports false in its second member when the value is already in the set, which is how
    // a duplicate shows up.
    EXPECT_TRUE(ordinals.insert(e.ordinal).second) << "ordinal used twice";
    EXPECT_TRUE(names.insert(e.name).second) << "name used twice";
    platform::FARPROC byOrdinal = platform::GetProcAddress(module_, e.ordinal);
    platform::FARPROC byName = platform::GetProcAddress(module_, e.name);
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal, byName);
  }
  EXPECT_EQ(ordinals.size(), 193u);
  // The explicit uint16_t selects the lookup by ordinal, as in the loop; 999 stands for an ordinal
  // that is not exported.
  EXPECT_EQ(platform::GetProcAddress(module_, uint16_t{999}), nullptr);
}

// Calls a function with every argument zero (handles 0, pointers nil).
template <typename R, typename... Args>
long CallWithZeros(R (*fn)(Args...)) {
  // A void result cannot be cast to long, so the branch is chosen at compile time. A void export
  // yields 0, the same value the refusal test expects from the others.
  if constexpr (std::is_void_v<R>) {
    fn(Args{}...);
    return 0;
  } else {
    return static_cast<long>(fn(Args{}...));
  }
}

// Exports that take no user handle, or whose first argument is another kind of handle.
const std::set<std::string> kWithoutUserHandle = {
    "DB_INIT",          "DB_EXIT",           "DBNET_INIT",           "DB_VALIDDATEFORMAT",
    "DB_LOADLISTBOX_TABLES", "DB_LOADLISTBOX_COLUMNS", "DB_K8TABLEHANDLE", "DB_K8NUMCOLUMNS",
    "DB_K8COLNAME",     "DB_K8QUALIFIEDCOLNAME", "DB_K8COLWIDTH",    "DB_K8COLDECIMALS",
    "DB_GETLBITEMLENGTH", "DB_GETLBITEM",    "DB_DATATOLISTBOX",     "DB_DATACOLTOCOMBOBOX",
    "WEP"};

struct Caller {
  const char* name;
  const char* routine;
  long (*call)(platform::HMODULE, uint16_t);
};

// Differs from the expected 0, so an export that cannot be found fails the check and is not taken
// for a refusal.
constexpr long kMissingExport = -1;

// The lambda captures nothing and therefore converts to the plain function pointer in Caller.
// decltype(&name) takes the signature from the declaration, so CallWithZeros can deduce the
// arguments to zero.
#define K8_TEST_CALLER(ordinal, name, routine)                                      \
  {#name, routine, [](platform::HMODULE m, uint16_t ord) {                          \
     auto fn = reinterpret_cast<decltype(&name)>(platform::GetProcAddress(m, ord)); \
     return fn ? CallWithZeros(fn) : kMissingExport;                                \
   }},
const Caller kCallers[] = {K8_EXPORT_LIST(K8_TEST_CALLER)};
#undef K8_TEST_CALLER

TEST_F(ExportTableTest, EveryUserHandleExportRefusesHandleZeroWithItsOwnCaption) {
  ASSERT_NE(module_, 0) << platform::LastLoadError();
  k8test::MessageBoxRecorder boxes;
  size_t checked = 0;
  size_t skipped = 0;
  for (size_t i = 0; i < std::size(kCallers); ++i) {
    const Caller& c = kCallers[i];
    std::string name = c.name;
    // rfind with position 0 can match only at the start, so this skips names beginning with RPT_
    // without listing them in the set.
    if (kWithoutUserHandle.count(name) || name.rfind("RPT_", 0) == 0) {
      skipped++;
      continue;
    }
    SCOPED_TRACE(name);
    boxes.clear();
    // kCallers and kExports are expanded from the same list, so index i means the same export in
    // both.
    EXPECT_EQ(c.call(module_, kExports[i].ordinal), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Invalid User handle.");
    EXPECT_EQ(boxes.boxes()[0].caption, std::string("K8DBN200 : ") + c.routine);
    checked++;
  }
  EXPECT_EQ(checked + skipped, std::size(kCallers));
  // The set holds 17 names, and skipped RPT_ exports add to the count, hence at least and not
  // exactly.
  EXPECT_GE(skipped, kWithoutUserHandle.size());
}

}  // namespace
