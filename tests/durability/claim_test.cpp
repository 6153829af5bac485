// The single-user claim: while a session of one process has the catalog opened, a second
// process is refused at opening with a message naming the catalog, and opens it once the first
// lets go; sessions of one process share the claim.
#include <signal.h>
#include <unistd.h>


#include "durability_fixture.h"

namespace k8test {
namespace {

class ClaimTest : public DurabilityTest {};

TEST_F(ClaimTest, ASecondProcessIsRefusedWhileASessionHasTheCatalogOpen) {
  const std::string dir = FreshCopy();
  StartSession(dir);
  const HelperRun refused = RunHelper("probe " + dir);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("Catalog \"DATA\" is in use by another program. Only network "
                                "sessions can share a catalog."),
            std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("Could not open the catalog \"DATA\"."), std::string::npos);
  EndSession();
  EXPECT_EQ(RunHelper("probe " + dir).exitCode, 0);
}

TEST_F(ClaimTest, ThisProcessIsRefusedWhileAnotherHoldsTheCatalog) {
  const std::string dir = FreshCopy();
  const HelperRun before = RunHelper("probe " + dir);
  ASSERT_EQ(before.exitCode, 0);
  Child holder = StartHelper({"hold", dir});
  ASSERT_TRUE(WaitForLine(holder, "open"));
  const K8USER user = DB_INIT("SECOND", K8Init_SingleUser);
  DB_SETWARNINGPROC(user, &RecordWarnings);
  EXPECT_FALSE(LoadAndOpen(user, dir));
  const std::string messages = Warnings();
  EXPECT_NE(messages.find("Catalog \"DATA\" is in use by another program."), std::string::npos)
      << messages;
  DB_EXIT(user);
  kill(holder.pid, SIGKILL);
  Finish(holder);
  // Once the holder has ended, the catalog opens here, its rows as they were.
  StartSession(dir, false);
  EXPECT_EQ(ReadTableState(user_, dir + "/PEOPLE.DBF").Summary() + "\n", before.output);
}

TEST_F(ClaimTest, SessionsOfOneProcessShareTheClaim) {
  const std::string dir = FreshCopy();
  StartSession(dir);
  // A second session of this process (as the list fills open the catalog in a session of their
  // own) opens it too, and its ending leaves the first session's claim in force.
  const K8USER second = DB_INIT("SECOND", K8Init_SingleUser);
  DB_SETWARNINGPROC(second, &RecordWarnings);
  ASSERT_TRUE(LoadAndOpen(second, dir)) << Warnings();
  EXPECT_TRUE(ReadTableState(second, dir + "/PEOPLE.DBF").consistent());
  DB_EXIT(second);
  EXPECT_EQ(RunHelper("probe " + dir).exitCode, 2);
  EndSession();
  EXPECT_EQ(RunHelper("probe " + dir).exitCode, 0);
}

}  // namespace
}  // namespace k8test
