/* customers.c: a first program with the K8DBN200 engine, in C.
 *
 * Defines a catalog with customers and their orders (a foreign key from orders to customers),
 * adds rows, finds orders by a condition, joins customers to orders through a derived table, and
 * rolls a transaction back. Run it with a directory for the files (default: a new one in /tmp).
 * Exit code 0 when every step did what it should.
 *
 *   cc customers.c $(pkg-config --cflags --libs k8db) -o customers
 */
#define _POSIX_C_SOURCE 200809L /* mkdtemp */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "K8DBN200.h"

static K8USER user;

/* The engine's messages, instead of message boxes. */
static void show_warning(const char* text) { fprintf(stderr, "engine: %s\n", text); }

static void check(int ok, const char* step) {
  if (!ok) {
    fprintf(stderr, "customers: %s failed\n", step);
    DB_EXIT(user);
    exit(1);
  }
}

static void define_catalog(const char* catalogFile) {
  const uint16_t format = K8Format_dBase4 | K8Format_NDX;
  K8CAT shop = DB_CREATECATALOG(user, "shop", catalogFile);
  check(shop != 0, "DB_CREATECATALOG");

  K8TDEF customers = DB_DEFINETABLE(user, shop, "Customers", "CUST.DBF", "CUST", format, NULL);
  check(customers != 0, "DB_DEFINETABLE Customers");
  check(DB_DEFINECOLUMN(user, customers, "CUST_ID", K8Column_Numeric, 4, 0, "", 1), "CUST_ID");
  check(DB_DEFINECOLUMN(user, customers, "NAME", K8Column_Character, 30, 0, "", 2), "NAME");
  check(DB_DEFINECOLUMN(user, customers, "CITY", K8Column_Character, 20, 0, "", 3), "CITY");
  check(DB_DEFINEPK(user, customers, "CUST_ID"), "DB_DEFINEPK Customers");

  K8TDEF orders = DB_DEFINETABLE(user, shop, "Orders", "ORDERS.DBF", "ORD", format, NULL);
  check(orders != 0, "DB_DEFINETABLE Orders");
  check(DB_DEFINECOLUMN(user, orders, "ORDER_ID", K8Column_Numeric, 6, 0, "", 1), "ORDER_ID");
  check(DB_DEFINECOLUMN(user, orders, "CUST_ID", K8Column_Numeric, 4, 0, "", 2), "CUST_ID");
  check(DB_DEFINECOLUMN(user, orders, "AMOUNT", K8Column_Numeric, 8, 2, "0", 3), "AMOUNT");
  check(DB_DEFINEPK(user, orders, "ORDER_ID"), "DB_DEFINEPK Orders");
  /* Every order belongs to a customer; a customer with orders cannot be deleted, and a new
   * customer number is carried to the orders. */
  check(DB_DEFINEFK(user, orders, "CUST_ID", "Customers",
                    K8FK_UpdateCascade | K8FK_DeleteRestrict),
        "DB_DEFINEFK");
  check(DB_WRITECATALOG(user, shop), "DB_WRITECATALOG");
}

static int count_rows(K8TABLE table) {
  int count = 0;
  uint8_t found = 0;
  check(DB_GETFIRSTROW(user, table, &found), "DB_GETFIRSTROW");
  while (found) {
    ++count;
    check(DB_GETNEXTROW(user, table, &found), "DB_GETNEXTROW");
  }
  return count;
}

int main(int argc, char** argv) {
  char dir[256] = "/tmp/k8-customers-XXXXXX";
  if (argc > 1) {
    snprintf(dir, sizeof dir, "%s", argv[1]);
  } else if (!mkdtemp(dir)) {
    perror("mkdtemp");
    return 1;
  }
  char catalogFile[300];
  snprintf(catalogFile, sizeof catalogFile, "%s/shop.sc", dir);

  user = DB_INIT("EXAMPLE", K8Init_SingleUser);
  if (!user) return 1;
  DB_SETWARNINGPROC(user, show_warning);

  define_catalog(catalogFile);
  check(DB_LOADCATALOG(user, "shop", catalogFile), "DB_LOADCATALOG");
  check(DB_OPENCATALOG(user, "shop"), "DB_OPENCATALOG"); /* creates the table files */

  K8TABLE customers = DB_OPENTABLE(user, "Customers");
  K8TABLE orders = DB_OPENTABLE(user, "Orders");
  check(customers && orders, "DB_OPENTABLE");
  check(DB_ADDROW(user, customers, "CUST_ID = 1, NAME = ^Ada Lovelace^, CITY = ^London^"), "add");
  check(DB_ADDROW(user, customers, "CUST_ID = 2, NAME = ^Blaise Pascal^, CITY = ^Paris^"), "add");
  check(DB_ADDROW(user, orders, "ORDER_ID = 10, CUST_ID = 1, AMOUNT = 120.50"), "add");
  check(DB_ADDROW(user, orders, "ORDER_ID = 11, CUST_ID = 1, AMOUNT = 15"), "add");
  check(DB_ADDROW(user, orders, "ORDER_ID = 12, CUST_ID = 2, AMOUNT = 310"), "add");

  /* The foreign key refuses an order of a customer who does not exist (the engine says why
   * through the warning procedure). */
  DB_ENABLEERRORHANDLING(user, 0);
  int refused = !DB_ADDROW(user, orders, "ORDER_ID = 13, CUST_ID = 9, AMOUNT = 1");
  DB_CLEARWARNINGS(user);
  DB_ENABLEERRORHANDLING(user, 1);
  check(refused, "the foreign key check");

  /* A condition query: the large orders. */
  printf("Orders over 100:\n");
  int large = 0;
  uint8_t found = 0;
  check(DB_GETFIRSTROWWHERE(user, orders, "( AMOUNT > 100 )", &found), "DB_GETFIRSTROWWHERE");
  while (found) {
    char id[16], amount[16];
    check(DB_GETTEXT(user, orders, "ORDER_ID", id), "DB_GETTEXT");
    check(DB_GETTEXT(user, orders, "AMOUNT", amount), "DB_GETTEXT");
    printf("  order %s: %s\n", id, amount);
    ++large;
    check(DB_GETNEXTROWWHERE(user, orders, &found), "DB_GETNEXTROWWHERE");
  }
  check(large == 2, "two orders over 100");

  /* A join through a derived table: each order with its customer's name. */
  check(DB_CREATEDERIVEDTABLE(user, "shop", "CustomerOrders", "Customers NJOIN Orders"),
        "DB_CREATEDERIVEDTABLE");
  K8TABLE joined = DB_OPENTABLE(user, "CustomerOrders");
  check(joined != 0, "DB_OPENTABLE CustomerOrders");
  printf("Orders with their customers:\n");
  int pairs = 0;
  check(DB_GETFIRSTROW(user, joined, &found), "DB_GETFIRSTROW");
  while (found) {
    char name[K8Size_Name], id[16];
    check(DB_GETTEXT(user, joined, "NAME", name), "DB_GETTEXT NAME");
    check(DB_GETTEXT(user, joined, "ORDER_ID", id), "DB_GETTEXT ORDER_ID");
    printf("  %s: order %s\n", name, id);
    ++pairs;
    check(DB_GETNEXTROW(user, joined, &found), "DB_GETNEXTROW");
  }
  check(pairs == 3, "three joined rows");
  check(DB_CLOSETABLE(user, joined), "DB_CLOSETABLE");
  check(DB_DROPTABLE(user, "CustomerOrders"), "DB_DROPTABLE");

  /* A transaction rolled back: the new customer and order are gone again. */
  check(DB_BEGINWORK(user), "DB_BEGINWORK");
  check(DB_ADDROW(user, customers, "CUST_ID = 3, NAME = ^Alan Turing^, CITY = ^Wilmslow^"), "add");
  check(DB_ADDROW(user, orders, "ORDER_ID = 14, CUST_ID = 3, AMOUNT = 42"), "add");
  check(DB_ROLLBACKWORK(user), "DB_ROLLBACKWORK");
  int left = count_rows(customers);
  printf("Customers after the rollback: %d\n", left);
  check(left == 2 && count_rows(orders) == 3, "the rollback");

  check(DB_CLOSETABLE(user, orders) && DB_CLOSETABLE(user, customers), "DB_CLOSETABLE");
  check(DB_EXIT(user), "DB_EXIT");
  return 0;
}
