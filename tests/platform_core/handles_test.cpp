// The handle registry: 0 is never valid, kinds are checked, released handles are refused, and
// freed values come back only after every other free value had its turn.
#include <vector>

#include <gtest/gtest.h>

#include "platform/handles.h"

namespace platform {
namespace {

TEST(HandleRegistry, ZeroIsNeverAHandle) {
  int object = 0;
  // Registering under kFree is refused with 0, because kFree is also the answer KindOfHandle gives
  // for a value that is not live.
  EXPECT_EQ(RegisterHandle(HandleKind::kFree, &object), 0);
  for (HandleKind kind : {HandleKind::kFree, HandleKind::kWindow, HandleKind::kSession}) {
    EXPECT_EQ(LookupHandle(0, kind), nullptr);
  }
  EXPECT_EQ(KindOfHandle(0), HandleKind::kFree);
  EXPECT_FALSE(ReleaseHandle(0));
}

TEST(HandleRegistry, AHandleAnswersOnlyForItsKindAndOnlyWhileLive) {
  int table = 0, session = 0;
  HANDLE16 a = RegisterHandle(HandleKind::kTableInstance, &table);
  HANDLE16 b = RegisterHandle(HandleKind::kSession, &session);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(LookupAs<int>(a, HandleKind::kTableInstance), &table);
  EXPECT_EQ(LookupHandle(a, HandleKind::kSession), nullptr);
  EXPECT_EQ(LookupHandle(b, HandleKind::kTableInstance), nullptr);
  EXPECT_EQ(KindOfHandle(b), HandleKind::kSession);

  EXPECT_TRUE(ReleaseHandle(a));
  EXPECT_EQ(LookupHandle(a, HandleKind::kTableInstance), nullptr);
  EXPECT_EQ(KindOfHandle(a), HandleKind::kFree);
  EXPECT_FALSE(ReleaseHandle(a));
  // Releasing one handle must leave the other's entry as it was, so b still finds its own object
  // after a is gone.
  EXPECT_EQ(LookupAs<int>(b, HandleKind::kSession), &session);  // others unaffected
  EXPECT_TRUE(ReleaseHandle(b));
}

TEST(HandleRegistry, ReleasedValuesAreNotReusedSoon) {
  int object = 0;
  HANDLE16 stale = RegisterHandle(HandleKind::kReport, &object);
  ASSERT_NE(stale, 0);
  ASSERT_TRUE(ReleaseHandle(stale));
  std::vector<HANDLE16> fresh;
  // The new handles stay live until the end, so each pass needs another value; a registry that
  // reused the last freed value first would return stale on the first pass.
  for (int i = 0; i < 1000; ++i) {
    HANDLE16 h = RegisterHandle(HandleKind::kReport, &object);
    ASSERT_NE(h, 0);
    EXPECT_NE(h, stale);
    fresh.push_back(h);
  }
  EXPECT_EQ(LookupHandle(stale, HandleKind::kReport), nullptr);
  for (HANDLE16 h : fresh) EXPECT_TRUE(ReleaseHandle(h));
}

TEST(HandleRegistry, WhenFullFreedValuesComeBackInReleaseOrder) {
  int object = 0;
  std::vector<HANDLE16> all;
  for (;;) {
    HANDLE16 h = RegisterHandle(HandleKind::kEngineOther, &object);
    if (h == 0) break;
    all.push_back(h);
    // A 16-bit handle other than 0 has 65535 possible values, so a longer list would mean a value
    // was given out twice; the check also keeps the loop from running forever.
    ASSERT_LE(all.size(), 65535u);
  }
  ASSERT_GT(all.size(), 65000u);  // nearly every value was free
  // The later-issued handle is released first, so the checks below can tell release order from the
  // order in which the handles were issued.
  const HANDLE16 first = all[100], second = all[7];
  ASSERT_TRUE(ReleaseHandle(first));
  ASSERT_TRUE(ReleaseHandle(second));
  EXPECT_EQ(RegisterHandle(HandleKind::kWindow, &object), first);
  EXPECT_EQ(RegisterHandle(HandleKind::kWindow, &object), second);
  EXPECT_EQ(RegisterHandle(HandleKind::kWindow, &object), 0);
  EXPECT_EQ(KindOfHandle(first), HandleKind::kWindow);
  // Both reissued values are also in this list and live again, now as kWindow, so every release
  // succeeds once and the registry has room for later tests.
  for (HANDLE16 h : all) EXPECT_TRUE(ReleaseHandle(h));
}

}  // namespace
}  // namespace platform
