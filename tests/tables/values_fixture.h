// The table Items with a column of every type, opened, for the column value tests.
#pragma once
#include "tables_fixture.h"

namespace k8test {

// Visible positions of the Items columns.
enum ItemsPosition : int16_t {
  kCodePosition = 1,
  kLabelPosition,
  kQtyPosition,
  kCountPosition,
  kDuePosition,
  kOpenedPosition,
  kFlagPosition,
  kNotePosition,
  kKey1Position,
  kKey2Position,
  kBlobPosition,
};

class ValuesTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    MakeItemsCatalog(kNdxDbase3);
    items_ = Open("Items");
  }

  // Items: CODE (C 6, the primary key), LABEL (C 10, default "none"), QTY (N 8.2), COUNT
  // (N 12), DUE (D), OPENED (D, default 19990101), FLAG (L, default "Y"), NOTE (M, default
  // "memo default"), KEY1 and KEY2 (AutoKey 6), BLOB (Binary).
  void MakeItemsCatalog(uint16_t format) {
    MakeCatalog([&](K8CAT catalog) {
      const K8TDEF items = Table(catalog, "Items", "ITEMS.DBF", "ITEM", format);
      Column(items, "CODE", K8Column_Character, 6);
      Column(items, "LABEL", K8Column_Character, 10, 0, "none");
      Column(items, "QTY", K8Column_Numeric, 8, 2);
      Column(items, "COUNT", K8Column_Numeric, 12, 0);
      Column(items, "DUE", K8Column_Date);
      Column(items, "OPENED", K8Column_Date, 0, 0, "19990101");
      Column(items, "FLAG", K8Column_Logical, 0, 0, "Y");
      Column(items, "NOTE", K8Column_Memo, 0, 0, "memo default");
      Column(items, "KEY1", K8Column_AutoKey, 6);
      Column(items, "KEY2", K8Column_AutoKey, 6);
      Column(items, "BLOB", K8Column_Binary);
      ASSERT_EQ(DB_DEFINEPK(user_, items, "CODE"), 1);
    });
  }

  // Adds a row and stands on it.
  void AddItem(const RowValues& values) {
    AddRow(items_, values);
    TakeMessages();
  }

  bool Unset(const char* column) { return Binding(items_, column)->unset; }

  K8TABLE items_ = 0;
};

}  // namespace k8test
