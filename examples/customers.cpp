// customers.cpp: the customers and orders of customers.c, with the C++ layer k8db.hpp.
//
//   c++ -std=c++17 customers.cpp $(pkg-config --cflags --libs k8db) -o customers
#include <cstdlib>
#include <iostream>
#include <string>

#include "k8db.hpp"

namespace {

// Ends the program with the engine's messages when a step failed.
void Fail(const k8db::Error& error, const char* step) {
  std::cerr << "customers: " << step << " failed:\n" << error.message() << "\n";
  // std::exit does not unwind the stack, so the objects that main still holds are not destroyed on
  // this path.
  std::exit(1);
}

// Hands a successful result back, so a call can be wrapped right where its value is needed. A
// failure ends the program in Fail, so code after the call can use the value without a check. The
// result is taken by value and moved out again on return.
template <typename T>
k8db::Result<T> Need(k8db::Result<T> result, const char* step) {
  if (!result.ok()) Fail(result.error(), step);
  return result;
}

// The overload for steps that give no value: it returns only when the step succeeded.
void Need(const k8db::Status& status, const char* step) {
  if (!status.ok()) Fail(status.error(), step);
}

// Customers is described before Orders, whose foreign key names it. Write comes last, once both
// tables are complete, and main then opens the catalog from the same file.
void DefineCatalog(k8db::Session& session, const std::string& file) {
  auto shop = Need(session.CreateCatalog("shop", file), "creating the catalog");
  auto customers = Need(shop->Table("Customers", "CUST.DBF", "CUST"), "Customers");
  Need(customers->Column("CUST_ID", K8Column_Numeric, 4), "CUST_ID");
  Need(customers->Column("NAME", K8Column_Character, 30), "NAME");
  Need(customers->Column("CITY", K8Column_Character, 20), "CITY");
  Need(customers->PrimaryKey("CUST_ID"), "the customers' key");
  auto orders = Need(shop->Table("Orders", "ORDERS.DBF", "ORD"), "Orders");
  Need(orders->Column("ORDER_ID", K8Column_Numeric, 6), "ORDER_ID");
  Need(orders->Column("CUST_ID", K8Column_Numeric, 4), "CUST_ID");
  Need(orders->Column("AMOUNT", K8Column_Numeric, 8, 2, "0"), "AMOUNT");
  Need(orders->PrimaryKey("ORDER_ID"), "the orders' key");
  // main relies on this key: its order for customer 9 has to be refused, since only customers 1
  // and 2 exist.
  Need(orders->ForeignKey("CUST_ID", "Customers", K8FK_UpdateCascade | K8FK_DeleteRestrict),
       "the orders' customer");
  Need(shop->Write(), "writing the catalog");
}

// Counts by walking every row, so an empty table gives 0 and the cost grows with the table.
int Count(k8db::Table& table) {
  int count = 0;
  for (k8db::Row row : table.All()) {
    (void)row;
    ++count;
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "";
  if (dir.empty()) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/k8-customers-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    dir = pattern;
  }
  auto session = Need(k8db::Session::Open("EXAMPLE"), "starting a session");
  DefineCatalog(*session, dir + "/shop.sc");
  auto catalog = Need(session->OpenCatalog("shop", dir + "/shop.sc"), "opening the catalog");
  {
    auto customers = Need(session->OpenTable("Customers"), "opening Customers");
    auto orders = Need(session->OpenTable("Orders"), "opening Orders");
    // Customers go in before the orders that refer to them.
    Need(customers->Add("CUST_ID = 1, NAME = ^Ada Lovelace^, CITY = ^London^"), "adding");
    Need(customers->Add("CUST_ID = 2, NAME = ^Blaise Pascal^, CITY = ^Paris^"), "adding");
    Need(orders->Add("ORDER_ID = 10, CUST_ID = 1, AMOUNT = 120.50"), "adding");
    Need(orders->Add("ORDER_ID = 11, CUST_ID = 1, AMOUNT = 15"), "adding");
    Need(orders->Add("ORDER_ID = 12, CUST_ID = 2, AMOUNT = 310"), "adding");

    // The failure is a value with the engine's own words.
    k8db::Status orphan = orders->Add("ORDER_ID = 13, CUST_ID = 9, AMOUNT = 1");
    // Success here would mean the foreign key was not enforced, so the run counts as failed.
    if (orphan.ok()) return 1;
    std::cout << "Refused: " << orphan.error().messages().front() << "\n";

    std::cout << "Orders over 100:\n";
    int large = 0;
    for (k8db::Row row : orders->Where("( AMOUNT > 100 )")) {
      std::cout << "  order " << row["ORDER_ID"] << ": " << row["AMOUNT"] << "\n";
      ++large;
    }
    // Of the amounts 120.50, 15 and 310, two exceed 100.
    if (large != 2) return 1;

    Need(catalog->CreateDerivedTable("CustomerOrders", "Customers NJOIN Orders"),
         "the derived table");
    {
      // The inner block ends the use of the joined table before DropTable removes it.
      auto joined = Need(session->OpenTable("CustomerOrders"), "opening CustomerOrders");
      std::cout << "Orders with their customers:\n";
      int pairs = 0;
      for (k8db::Row row : joined->All()) {
        std::cout << "  " << row["NAME"] << ": order " << row["ORDER_ID"] << "\n";
        ++pairs;
      }
      // Each order matches one customer, which gives the pairs 1-10, 1-11 and 2-12.
      if (pairs != 3) return 1;
    }
    Need(catalog->DropTable("CustomerOrders"), "dropping CustomerOrders");

    {
      // The transaction lasts as long as this variable, so it needs a name: an unnamed temporary
      // would end before the two adds.
      auto work = Need(session->Begin(), "beginning a transaction");
      Need(customers->Add("CUST_ID = 3, NAME = ^Alan Turing^, CITY = ^Wilmslow^"), "adding");
      Need(orders->Add("ORDER_ID = 14, CUST_ID = 3, AMOUNT = 42"), "adding");
    }  // not committed: rolled back here
    int left = Count(*customers);
    std::cout << "Customers after the rollback: " << left << "\n";
    // Customer 3 and order 14 must be gone, leaving customers 1 and 2 and orders 10 to 12.
    if (left != 2 || Count(*orders) != 3) return 1;
  }
  return 0;
}
