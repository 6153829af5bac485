/* K8DBN200_constants.h: the named values of the engine's arguments and results.
 *
 * This is the one list of them: K8DBN200.h includes it, the reference documentation is made
 * from it, and the tests check every value against what the engine does with it.
 */
#ifndef K8DBN200_CONSTANTS_H
#define K8DBN200_CONSTANTS_H

/** @defgroup k8_constants Constants
 * Named values for the integer arguments and results of the exports.
 * @{ */

/** Format word of DB_DEFINETABLE and DB_CREATESNAPSHOTTABLE: one data format ORed with one
 * index kind, for example `K8Format_dBase4 | K8Format_NDX` (0x0105). */
enum K8Format {
  K8Format_dBase3 = 0x0002, /**< data file in the dBase III form */
  K8Format_dBase4 = 0x0005, /**< data file in the dBase IV form */
  K8Format_NDX = 0x0100,    /**< index files .NDX (dBase) */
  K8Format_NTX = 0x0200     /**< index files .NTX (Clipper) */
};

/** Column type codes: DB_DEFINECOLUMN's type, DB_COLUMNTYPE's and DB_K8COLTYPE's result. */
enum K8ColumnType {
  K8Column_Character = 1, /**< text of the column's width (1 to 254 characters) */
  K8Column_Numeric = 2,   /**< number written as text of the width, with decimals */
  K8Column_Date = 3,      /**< date, stored as "YYYYMMDD", empty for no date */
  K8Column_AutoKey = 4,   /**< number the engine gives each new row (width digits) */
  K8Column_Memo = 5,      /**< text of any length, kept in the table's .DBT file */
  K8Column_Logical = 6,   /**< one of T and F (empty for unknown) */
  K8Column_Binary = 7     /**< bytes of any length, kept in the table's .DBB file */
};

/** Option bits of DB_DEFINEFK: one update rule, one deletion rule, and whether the foreign key
 * may be empty. The rules say what happens to the referencing (child) rows when the primary key
 * of the referenced (parent) row changes or the row is deleted. */
enum K8ForeignKeyOption {
  K8FK_UpdateCascade = 0x01,    /**< children take the parent's new key */
  K8FK_UpdateSetDefault = 0x02, /**< children's foreign key is set to its default (needs K8FK_NullsAllowed) */
  K8FK_UpdateRestrict = 0x04,   /**< a parent with children keeps its key: the update fails */
  K8FK_DeleteCascade = 0x08,    /**< children are deleted with the parent */
  K8FK_DeleteSetDefault = 0x10, /**< children's foreign key is set to its default (needs K8FK_NullsAllowed) */
  K8FK_DeleteRestrict = 0x20,   /**< a parent with children is not deleted: the deletion fails */
  K8FK_NullsAllowed = 0x40      /**< the foreign key may be empty (no parent row needed) */
};

/** Modes of DB_INIT. */
enum K8InitMode {
  K8Init_SingleUser = 0, /**< an ordinary session; a second session of the same user id is refused */
  K8Init_Network = 1     /**< the form DBNET_INIT uses: no check of the user id */
};

/** Kinds of DB_TABLETYPE. */
enum K8TableKind {
  K8Table_Base = 1,   /**< a table with its own files */
  K8Table_Derived = 2 /**< a table defined by a relational expression */
};

/** Search (navigation) modes of the engine's key searches, in the order of first, last, next and
 * previous row: the four row walks DB_GETFIRSTROW, DB_GETLASTROW, DB_GETNEXTROW and
 * DB_GETPREVROW (and their ...WHERE forms) are these modes. */
enum K8SearchMode {
  K8Search_First = 1,
  K8Search_Last = 2,
  K8Search_Next = 3,
  K8Search_Previous = 4
};

/** Lock types of DBNET_LOCKTABLE and DBNET_READROWLOCKED. A table lock's type is a byte of two
 * four-bit halves; two locks conflict as the network rules say. 0 releases the table lock. */
enum K8LockType {
  K8Lock_Release = 0x00,       /**< DBNET_LOCKTABLE: remove the session's table lock */
  K8Lock_RowRead = 0x01,       /**< row lock taken when a row is read */
  K8Lock_RowReadShared = 0x02, /**< row lock taken when reading under a table lock with 0x10 */
  K8Lock_RowUpdate = 0x03,     /**< row lock taken for a row about to change */
  K8Lock_ReadWithoutRowLocks = 0x04, /**< table lock bit: reads take no row lock */
  K8Lock_ReadShared = 0x10,    /**< table lock bit: reads take K8Lock_RowReadShared */
  K8Lock_TableDefault = 0x11   /**< the table lock every table of a network session is opened with */
};

/** Sizes of the out buffers the engine writes (zero included). Buffers for column values depend
 * on the column: DB_GETTEXT needs DB_GETTEXTLENGTH + 1 bytes (for Character columns at most the
 * width + 1), DB_MAKEROWREF needs DB_GETREFSIZE bytes. */
enum K8BufferSize {
  K8Size_Name = 41,          /**< a table, column or user name (DB_COLUMNNAME, DB_K8COLNAME, DB_K8GETUSERID) */
  K8Size_QualifiedName = 92, /**< "Table.Column" (DB_QUALIFIEDCOLUMNNAME, DB_K8QUALIFIEDCOLNAME) */
  K8Size_Date = 9,           /**< a stored date "YYYYMMDD" (DB_GETDATE) */
  K8Size_FormattedDate = 256, /**< a date in a format whose result fits 255 characters (DB_GETFORMATTEDDATE) */
  K8Size_Message = 300       /**< the error text of DB_VALIDDATEFORMAT, DB_VALIDDATE, DB_VALIDDEFAULTDATE */
};

/** Limits of names and keys. */
enum K8Limit {
  K8Limit_CatalogName = 8,   /**< characters of a catalog name */
  K8Limit_Name = 40,         /**< characters of a table or column name, and of a default value */
  K8Limit_TableFile = 12,    /**< characters of a table file name (no directory) */
  K8Limit_IndexName = 5,     /**< characters of a table's index name */
  K8Limit_KeyWidth = 251,    /**< sum of the display widths of the columns of a key or index */
  K8Limit_ColumnWidth = 254  /**< display width of a column that is part of a key or index */
};

/** @} */

#endif /* K8DBN200_CONSTANTS_H */
