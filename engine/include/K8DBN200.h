/** @file K8DBN200.h
 * K8DBN200: the relational database engine on dBase files, as a flat C API.
 * A first program: docs/getting-started.md; the text languages: the other pages in docs/; the
 * named values of the integer arguments: K8DBN200_constants.h; a C++ layer: k8db.hpp.
 *
 * Every call but the few noted takes the user handle returned by DB_INIT first. Results are
 * 16-bit: 0 means failure (the failure has been put into the session's warnings text and shown
 * as the session's error handling says), 1 or a handle or a count means success.
 * The engine is single-threaded: one thread at a time may call a loaded library.
 * The ordinal of each export is given in its comment; programs bind exports by ordinal.
 */
#ifndef K8DBN200_H
#define K8DBN200_H

#include <stdint.h>

#include "K8DBN200_constants.h"

/** Marks the exported functions (visible from the shared library). */
#if defined(__GNUC__)
#define K8_API __attribute__((visibility("default")))
#else
#define K8_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** @defgroup types Handles and types
 * Handles are 16-bit numbers, 0 for none; a handle of the wrong kind or a stale one is refused.
 * @{ */
typedef uint16_t K8USER;   /**< user handle: a session, from DB_INIT or DBNET_INIT */
typedef uint16_t K8CAT;    /**< catalog handle: a catalog under definition (DB_CREATECATALOG) */
typedef uint16_t K8TDEF;   /**< table definition handle (DB_DEFINETABLE, DB_K8TABLEHANDLE) */
typedef uint16_t K8TABLE;  /**< table handle: an open table instance (DB_OPENTABLE) */
typedef uint16_t K8REPORT; /**< report handle (RPT_INIT) */
typedef uint16_t K8HWND;   /**< window handle of the platform layer (list boxes, edit controls) */

/** The 48-bit real of DB_GETREAL and DB_PUTREAL: byte 0 the biased exponent (bias 129, 0 means
 * zero), bytes 1-5 a 39-bit fraction with an implicit leading 1, least significant byte first,
 * the sign in the top bit of byte 5. */
typedef struct K8Real {
  uint8_t b[6]; /**< the six bytes, as stored */
} K8Real;

/** The 50-byte font description of report items (a Windows LOGFONT image): the height in points
 * at offset 0, the weight at 8 (700 bold), italic, underline and strike-out bytes at 10, 11, 12
 * (1 on), the face name from offset 18. */
typedef struct K8LogFont {
  uint8_t bytes[50]; /**< the LOGFONT image */
} K8LogFont;

/** The session's warning procedure (DB_SETWARNINGPROC): receives the whole warnings text. */
typedef void (*K8WarningProc)(const char* text);
/** A report's warning routine (RPT_INIT): receives one warning text; its result is ignored. */
typedef void (*K8ReportWarningProc)(const char* text);
/** An application text routine (RPT_ADDUSERFUNC): called with the report's user and table
 * handles and an empty 500-byte buffer; returns non-zero when it wrote a text to print. */
typedef int16_t (*K8ReportTextProc)(K8USER user, K8TABLE table, char* buffer500);
/** @} */

/** @defgroup sessions Sessions, reporting and settings
 * Every program starts a session with DB_INIT and ends it with DB_EXIT; every other call takes
 * the user handle first (the few without are noted). A failing call returns 0 and puts its
 * messages into the session: with error handling enabled (the default) they are shown at once,
 * to the warning procedure when one is installed, else in a message box with the caption "RDBMS".
 * A program without a GUI gets the box as one line on stderr: `K8 MessageBox [RDBMS]: <text>`,
 * answered by its default button (K8_MSGBOX_ANSWER=ok|cancel|yes|no|retry|abort|ignore chooses).
 * Defaults of a new session: date format "YYYYMMDD", error handling enabled, no warning
 * procedure, the engine's own notify window.
 * @{ */
/** Starts a session for the user id (1 to 8 characters) and returns its user handle, or 0.
 * mode: K8Init_SingleUser (a second live session with the same id, compared without case, is
 * refused) or K8Init_Network (no id check; what DBNET_INIT uses). Failures always show a message
 * box (on stderr in a program without a GUI), e.g. "Invalid Session Code." for another mode.
 * Ordinal 1.
 */
K8_API K8USER DB_INIT(const char* userId, int16_t mode);                                 /* 1 */
/** Sets the session's work directory (the engine's temporary and work files go there). Returns 1,
 * or 0 with `Directory "<directory>" is invalid.` when no file can be made in it.
 * Ordinal 2.
 */
K8_API int16_t DB_SETWORKDIRECTORY(K8USER user, const char* directory);                  /* 2 */
/** Sets the session's default date format (see docs/dates.md; the default is "YYYYMMDD"), used
 * for dates in values expressions, conditions and DB_PUTDATE/DB_VALIDDEFAULTDATE. 1, or 0 with the
 * format's reason reported.
 * Ordinal 3.
 */
K8_API int16_t DB_SETDEFAULTDATEFORMAT(K8USER user, const char* format);                 /* 3 */
/** Sends the progress notifications WM_USER+502 to WM_USER+505 of long operations to window
 * (0: none; the default is the engine's own window, which shows the busy window in a GUI program).
 * Returns 1.
 * Ordinal 4.
 */
K8_API int16_t DB_SETNOTIFYWINDOW(K8USER user, K8HWND window);                           /* 4 */
/** Installs the procedure that receives the session's warnings text instead of a message box:
 * called with the whole text, messages separated by a line of 47 "-" between CR LF pairs. NULL
 * goes back to message boxes. Returns 1.
 * Ordinal 5.
 */
K8_API int16_t DB_SETWARNINGPROC(K8USER user, K8WarningProc proc);                       /* 5 */
/** enable 1 (the default): each failure shows its messages at once (warning procedure or box).
 * enable 0: messages collect in the session until DB_WARNING or DB_CLEARWARNINGS.
 * Ordinal 6.
 */
K8_API void DB_ENABLEERRORHANDLING(K8USER user, int16_t enable);                         /* 6 */
/** Shows the collected messages now (warning procedure or box) and clears them. Ordinal 7. */
K8_API void DB_WARNING(K8USER user);                                                     /* 7 */
/** Discards the collected messages. Ordinal 8. */
K8_API void DB_CLEARWARNINGS(K8USER user);                                               /* 8 */
/** Ends the session: closes its tables, unloads its catalogs, rolls back a running transaction,
 * releases everything it owns. 1, or 0 (silently) when the handle is not a live session.
 * Ordinal 55.
 */
K8_API int16_t DB_EXIT(K8USER user);                                                     /* 55 */
/** Adds the caller's text to the session's messages as a message of its own. Ordinal 56. */
K8_API void DB_ADDWARNING(K8USER user, const char* text);                                /* 56 */
/** Writes the session's user id to buffer (K8Size_Name bytes). Returns 1. Ordinal 134. */
K8_API int16_t DB_K8GETUSERID(K8USER user, char* buffer);                                /* 134 */
/** 1 for a session made by DBNET_INIT, else 0 (also for an invalid handle). Ordinal 151. */
K8_API int16_t DB_ISNETWORK(K8USER user);                                                /* 151 */

/** @} */

/** @defgroup dates Dates
 * Stored dates are "YYYYMMDD" (empty for no date); texts in and out follow a date format
 * (docs/dates.md).
 * @{ */
/** 1 when format is a valid date format; else 0 with the reason in error (K8Size_Message bytes,
 * may be NULL). No session, nothing reported.
 * Ordinal 111.
 */
K8_API int16_t DB_VALIDDATEFORMAT(const char* format, char* error);                     /* 111 */
/** 1 when date is a valid date written in format; else 0 with the reason in error
 * (K8Size_Message bytes, may be NULL), e.g. "Date is empty.". Nothing is reported.
 * Ordinal 112.
 */
K8_API int16_t DB_VALIDDATE(K8USER user, const char* date, const char* format,
                            char* error);                                               /* 112 */
/** As DB_VALIDDATE with the session's default date format. Ordinal 113. */
K8_API int16_t DB_VALIDDEFAULTDATE(K8USER user, const char* date, char* error);         /* 113 */

/** @} */

/** @defgroup definition Schema definition
 * A new catalog: DB_CREATECATALOG, DB_DEFINETABLE and DB_DEFINECOLUMN for each table,
 * DB_DEFINEPK (required), DB_DEFINEFK and DB_DEFINEINDEX, then DB_WRITECATALOG writes the catalog
 * file. The table files are made when the catalog is opened. Column lists are column names joined
 * by "+" ("LAST + FIRST"). Limits: catalog names 8 characters, table and column names 40, table
 * file names 12, index names 5, key width 251 (K8Limit_).
 * @{ */
/** Starts a new catalog under definition: catalogName 1 to 8 characters (DOS file-name
 * characters), catalogFile the catalog file to write (it must not exist yet; it is created empty).
 * Returns the catalog handle for the definition calls, or 0.
 * Ordinal 9.
 */
K8_API K8CAT DB_CREATECATALOG(K8USER user, const char* catalogName,
                              const char* catalogFile);                                 /* 9 */
/** Defines a base table: tableName (up to 40 characters, unique in the catalog), tableFile the
 * data file name (1 to 12 characters, no directory, e.g. "ORDERS.DBF"), indexName the base name of
 * its index files (1 to 5 characters: index n is `<indexName><nnn>.NDX`), format a K8Format_ data
 * format ORed with an index kind (K8Format_dBase4 | K8Format_NDX), oldExtension NULL (the
 * extension
 * of the old-format data file to convert, if any). Returns the table definition handle, or 0.
 * Ordinal 10.
 */
K8_API K8TDEF DB_DEFINETABLE(K8USER user, K8CAT catalog, const char* tableName,
                             const char* tableFile, const char* indexName, uint16_t format,
                             const char* tablePath);                                    /* 10 */
/** Defines a derived table stored in the catalog: its rows come from the relational expression
 * (docs/relational-expressions.md). Returns the table definition handle, or 0.
 * Ordinal 11.
 */
K8_API K8TDEF DB_DEFINEDERIVEDTABLE(K8USER user, K8CAT catalog, const char* tableName,
                                    const char* expression);                            /* 11 */
/** Adds a column: type a K8ColumnType; width for Character (1-254), Numeric and AutoKey;
 * decimals for Numeric (width >= decimals + 1); defaultValue up to 40 characters (ignored for
 * AutoKey); columnId a number unique within the table. Returns 1, or 0.
 * Ordinal 12.
 */
K8_API int16_t DB_DEFINECOLUMN(K8USER user, K8TDEF table, const char* columnName,
                               int16_t type, int16_t width, int16_t decimals,
                               const char* defaultValue, int32_t columnId);             /* 12 */
/** Sets the primary key to the columns of the column list ("A + B"); every base table needs one.
 * An index on the columns is made (or an existing one reused). Returns 1, or 0.
 * Ordinal 13.
 */
K8_API int16_t DB_DEFINEPK(K8USER user, K8TDEF table, const char* columns);             /* 13 */
/** Adds a foreign key: the column list refers to the primary key of referencedTable (checked when
 * the catalog is written). options: K8FK_ bits, one update rule, one deletion rule, and
 * K8FK_NullsAllowed (required by the SetDefault rules). Returns 1, or 0.
 * Ordinal 14.
 */
K8_API int16_t DB_DEFINEFK(K8USER user, K8TDEF table, const char* columns,
                           const char* referencedTable, uint16_t options);              /* 14 */
/** Adds an index on the column list (at most K8Limit_KeyWidth display characters). 1, or 0.
 * Ordinal 15.
 */
K8_API int16_t DB_DEFINEINDEX(K8USER user, K8TDEF table, const char* columns);          /* 15 */
/** What happens to a text longer than its Character column when data is converted: 1 error,
 * 2 the column's default, 3 (default) cut to the width. Returns 1.
 * Ordinal 16.
 */
K8_API int16_t DB_SETCHARACTEROVERFLOWS(K8USER user, K8TDEF table, int16_t setting);    /* 16 */
/** A number too wide for its column on conversion: 1 (default) error, 2 the column's default. 1,
 * or 0.
 * Ordinal 17.
 */
K8_API int16_t DB_SETNUMERICOVERFLOWS(K8USER user, K8TDEF table, int16_t setting);      /* 17 */
/** A value that does not convert to the column type: 1 (default) error, 2 the column's default.
 * 1, or 0.
 * Ordinal 18.
 */
K8_API int16_t DB_SETCONVERSIONERRORS(K8USER user, K8TDEF table, int16_t setting);      /* 18 */
/** Checks the definition (primary keys, foreign keys' tables and columns) and writes the
 * catalog file; the catalog handle is then no longer valid. 1, or 0 with the definition kept.
 * Ordinal 19.
 */
K8_API int16_t DB_WRITECATALOG(K8USER user, K8CAT catalog);                             /* 19 */
/** Adds the index indexName on the column list to a table of a loaded catalog (the table must
 * not be open in the session); the index file is built when the table is next opened. The catalog
 * file is not changed. 1, or 0.
 * Ordinal 105.
 */
K8_API int16_t DB_CREATEINDEX(K8USER user, const char* catalogName, const char* tableName,
                              const char* indexName, const char* columns);              /* 105 */
/** Removes the index named indexName and deletes its file; an unknown name is not an error. 1, or
 * 0.
 * Ordinal 106.
 */
K8_API int16_t DB_DROPINDEX(K8USER user, const char* catalogName, const char* tableName,
                            const char* indexName);                                     /* 106 */

/** @} */

/** @defgroup catalogs Catalog loading, opening and paths
 * DB_LOADCATALOG reads a catalog file into the session, DB_OPENCATALOG brings the table files
 * in line with it; then tables can be opened by name.
 * @{ */
/** Reads the catalog file into the session under catalogName. 1, or 0. Ordinal 21. */
K8_API int16_t DB_LOADCATALOG(K8USER user, const char* catalogName,
                              const char* catalogFile);                                 /* 21 */
/** Puts the data files of one table of a loaded (not yet opened) catalog in dir (the default is
 * the catalog file's directory). 1, or 0.
 * Ordinal 22.
 */
K8_API int16_t DB_SETTABLEPATH(K8USER user, const char* tableName, const char* dir);    /* 22 */
/** As DB_SETTABLEPATH for every table of the catalog. Ordinal 23. */
K8_API int16_t DB_SETTABLEPATHALL(K8USER user, const char* catalogName,
                                  const char* dir);                                     /* 23 */
/** Puts the index files of one table in dir (default: the table's directory). 1, or 0.
 * Ordinal 24.
 */
K8_API int16_t DB_SETINDEXPATH(K8USER user, const char* tableName, const char* dir);    /* 24 */
/** As DB_SETINDEXPATH for every table of the catalog. Ordinal 25. */
K8_API int16_t DB_SETINDEXPATHALL(K8USER user, const char* catalogName,
                                  const char* dir);                                     /* 25 */
/** Opens a loaded catalog: creates missing table files, restructures changed tables, builds
 * missing indexes. Opening an opened catalog again returns 1. 1, or 0.
 * Ordinal 26.
 */
K8_API int16_t DB_OPENCATALOG(K8USER user, const char* catalogName);                    /* 26 */
/** Removes the catalog from the session (close its tables first). 1, or 0. Ordinal 27. */
K8_API int16_t DB_UNLOADCATALOG(K8USER user, const char* catalogName);                  /* 27 */
/** Adds a derived table to a loaded catalog for this session only (not written to the catalog
 * file): its rows come from the relational expression. 1, or 0.
 * Ordinal 28.
 */
K8_API int16_t DB_CREATEDERIVEDTABLE(K8USER user, const char* catalogName,
                                     const char* tableName, const char* expression);    /* 28 */
/** Removes a derived table made by DB_CREATEDERIVEDTABLE. 1, or 0. Ordinal 59. */
K8_API int16_t DB_DROPTABLE(K8USER user, const char* tableName);                        /* 59 */
/** 1 when the catalog is loaded and opened (it stays so; DB_UNLOADCATALOG removes it).
 * Ordinal 88.
 */
K8_API int16_t DB_CLOSECATALOG(K8USER user, const char* catalogName);                   /* 88 */

/** @} */

/** @defgroup listing Schema listing
 * The schema of a loaded catalog as readable text.
 * @{ */
/** Writes the schema listing of a loaded catalog to outputFile as text. 1, or 0. Ordinal 20. */
K8_API int16_t DB_WRITESCHEMATEXTFILE(K8USER user, const char* catalogName,
                                      const char* outputFile);                          /* 20 */
/** Draws the schema listing on printTarget, a printer device context whose document and first
 * page the caller has started (it ends further pages itself, not the last). 1, or 0.
 * Ordinal 110.
 */
K8_API int16_t DB_PRINTSCHEMATEXT(K8USER user, const char* catalogName,
                                  uint16_t printTarget);                                /* 110 */

/** @} */

/** @defgroup queries Schema queries
 * Columns of open tables by 1-based position. The DB_K8... calls work on table definition
 * handles (DB_K8TABLEHANDLE) without a session.
 * @{ */
/** The number of visible columns of an open table, or 0. Ordinal 50. */
K8_API int16_t DB_NUMCOLUMNS(K8USER user, K8TABLE table);                               /* 50 */
/** Fills the list box with the table names of the catalog (any live session). No session checks.
 * Ordinal 57.
 */
K8_API void DB_LOADLISTBOX_TABLES(const char* catalogName, K8HWND listBox);             /* 57 */
/** Fills the list box with the column names of the table. No session checks. Ordinal 58. */
K8_API void DB_LOADLISTBOX_COLUMNS(const char* tableName, K8HWND listBox);              /* 58 */
/** Writes the name of column position (1-based) to buffer (K8Size_Name bytes). 1, or 0.
 * Ordinal 60.
 */
K8_API int16_t DB_COLUMNNAME(K8USER user, K8TABLE table, int16_t position, char* buffer); /* 60 */
/** Stores the display width of column position in *width. 1, or 0. Ordinal 61. */
K8_API int16_t DB_COLUMNWIDTH(K8USER user, K8TABLE table, int16_t position,
                              int16_t* width);                                          /* 61 */
/** Stores the K8ColumnType of column position in *type. 1, or 0. Ordinal 69. */
K8_API int16_t DB_COLUMNTYPE(K8USER user, K8TABLE table, int16_t position,
                             int16_t* type);                                            /* 69 */
/** Stores the 1-based position of the named column in *position (0 when absent). 1, or 0.
 * Ordinal 70.
 */
K8_API int16_t DB_COLUMNPOS(K8USER user, K8TABLE table, const char* columnName,
                            int16_t* position);                                         /* 70 */
/** Stores K8Table_Base or K8Table_Derived for the named table in *kind. 1, or 0. Ordinal 71. */
K8_API int16_t DB_TABLETYPE(K8USER user, const char* tableName, int16_t* kind);         /* 71 */
/** Writes "Table.Column" of column position to buffer (K8Size_QualifiedName bytes). 1, or 0.
 * Ordinal 80.
 */
K8_API int16_t DB_QUALIFIEDCOLUMNNAME(K8USER user, K8TABLE table, int16_t position,
                                      char* buffer);                                    /* 80 */
/** The table definition handle of the named table in any live session's opened catalogs, or 0.
 * Ordinal 81.
 */
K8_API K8TDEF DB_K8TABLEHANDLE(const char* tableName);                                  /* 81 */
/** The number of columns of a table definition. No session checks. Ordinal 82. */
K8_API int16_t DB_K8NUMCOLUMNS(K8TDEF table);                                           /* 82 */
/** Writes the name of column position to buffer (K8Size_Name bytes). No session checks.
 * Ordinal 83.
 */
K8_API int16_t DB_K8COLNAME(K8TDEF table, int16_t position, char* buffer);              /* 83 */
/** The display width of column position of a table definition. Ordinal 84. */
K8_API int16_t DB_K8COLWIDTH(K8TDEF table, int16_t position);                           /* 84 */
/** Writes "Table.Column" to buffer (K8Size_QualifiedName bytes). Ordinal 85. */
K8_API int16_t DB_K8QUALIFIEDCOLNAME(K8TDEF table, int16_t position, char* buffer);     /* 85 */
/** The K8ColumnType of column position of a table definition. Ordinal 86. */
K8_API int16_t DB_K8COLTYPE(K8USER user, K8TDEF table, int16_t position);               /* 86 */
/** The decimals of column position of a table definition. Ordinal 87. */
K8_API int16_t DB_K8COLDECIMALS(K8TDEF table, int16_t position);                        /* 87 */
/** The 1-based position of the named column in a table definition, or 0. Ordinal 89. */
K8_API int16_t DB_K8COLPOS(K8USER user, K8TDEF table, const char* columnName);          /* 89 */

/** @} */

/** @defgroup tables Table instances, cursors and row references
 * DB_OPENTABLE opens an instance of a base or derived table (one per table and session); its
 * cursor walks the rows in the order DB_SETORDER chose (record order by default). Walks report
 * through *found whether they stand on a row; the result is 0 only for a failure.
 * @{ */
/** Opens an instance of a table of an opened catalog and returns its table handle, or 0. One
 * instance of a table per session at a time. The cursor stands before the first row.
 * Ordinal 29.
 */
K8_API K8TABLE DB_OPENTABLE(K8USER user, const char* tableName);                        /* 29 */
/** Kept for old programs: checks the handles, does nothing else. 1 for a valid open table.
 * Ordinal 30.
 */
K8_API int16_t DB_OPENPHYSICALFILES(K8USER user, K8TABLE table);                        /* 30 */
/** Kept for old programs: checks the handles, does nothing else. 1 for a valid open table.
 * Ordinal 31.
 */
K8_API int16_t DB_CLOSEPHYSICALFILES(K8USER user, K8TABLE table);                       /* 31 */
/** Walks the rows in the order of the index whose columns are exactly the column list
 * ("NAME + CITY"); an empty text keeps the current order. 1, or 0 when there is no such index.
 * Ordinal 32.
 */
K8_API int16_t DB_SETORDER(K8USER user, K8TABLE table, const char* order);              /* 32 */
/** Moves to the first row in the current order; *found is 1 when the cursor stands on a row
 * (0 for an empty table). Returns 1, or 0 on a failure.
 * Ordinal 40.
 */
K8_API int16_t DB_GETFIRSTROW(K8USER user, K8TABLE table, uint8_t* found);              /* 40 */
/** Moves to the next row; *found 0 after the last row (the result is still 1). Ordinal 41. */
K8_API int16_t DB_GETNEXTROW(K8USER user, K8TABLE table, uint8_t* found);               /* 41 */
/** Stores the number of records of a base table (deleted ones included until DB_PACK) in *count.
 * 1, or 0 (derived tables: -1 and 0).
 * Ordinal 44.
 */
K8_API int16_t DB_GETNUMROWS(K8USER user, K8TABLE table, int32_t* count);               /* 44 */
/** No longer supported: reports so and returns 0. Ordinal 45. */
K8_API int16_t DB_GETNUMDELETIONS(K8USER user, K8TABLE table, int32_t* count);          /* 45 */
/** Closes the instance; the handle is no longer valid. Returns 1. Ordinal 51. */
K8_API int16_t DB_CLOSETABLE(K8USER user, K8TABLE table);                               /* 51 */
/** The number of bytes a row reference of this table needs, zero included (0 on a handle failure).
 * Ordinal 62.
 */
K8_API int16_t DB_GETREFSIZE(K8USER user, K8TABLE table);                               /* 62 */
/** Writes the current row's reference to reference (DB_GETREFSIZE bytes); empty on failure.
 * Ordinal 63.
 */
K8_API int16_t DB_MAKEROWREF(K8USER user, K8TABLE table, char* reference);              /* 63 */
/** Moves to the row of a reference made by DB_MAKEROWREF. 1, or 0. Ordinal 64. */
K8_API int16_t DB_GETROWBYREF(K8USER user, K8TABLE table, const char* reference);       /* 64 */
/** Moves to the previous row; *found 0 before the first row. Ordinal 65. */
K8_API int16_t DB_GETPREVROW(K8USER user, K8TABLE table, uint8_t* found);               /* 65 */
/** Moves to the last row in the current order; *found as for DB_GETFIRSTROW. Ordinal 66. */
K8_API int16_t DB_GETLASTROW(K8USER user, K8TABLE table, uint8_t* found);               /* 66 */

/** @} */

/** @defgroup search Search by condition
 * Walks over the rows meeting a condition expression (docs/conditions.md).
 * @{ */
/** Moves to the first row meeting the condition (docs/conditions.md), using an index when the
 * condition allows; *found 1 when there is one. The condition stays for DB_GETNEXTROWWHERE. A
 * blank condition walks all rows. 1, or 0 (e.g. a syntax error in the condition).
 * Ordinal 74.
 */
K8_API int16_t DB_GETFIRSTROWWHERE(K8USER user, K8TABLE table, const char* condition,
                                   uint8_t* found);                                     /* 74 */
/** As DB_GETFIRSTROWWHERE from the last row backwards. Ordinal 75. */
K8_API int16_t DB_GETLASTROWWHERE(K8USER user, K8TABLE table, const char* condition,
                                  uint8_t* found);                                      /* 75 */
/** The next row meeting the condition of the last DB_GETFIRSTROWWHERE/DB_GETLASTROWWHERE.
 * Ordinal 76.
 */
K8_API int16_t DB_GETNEXTROWWHERE(K8USER user, K8TABLE table, uint8_t* found);          /* 76 */
/** The previous row meeting that condition. Ordinal 77. */
K8_API int16_t DB_GETPREVROWWHERE(K8USER user, K8TABLE table, uint8_t* found);          /* 77 */

/** @} */

/** @defgroup values Column values
 * Values of the current row by column name (or 1-based position in the _POS calls); the DB_PUT...
 * calls fill the row buffer that DB_BUFFERADD and DB_BUFFERUPDATE store. Texts are 8-bit.
 * @{ */
/** Writes the current row's value of the column as text to buffer: DB_GETTEXTLENGTH + 1 bytes
 * (Character: width + 1; Numeric: width + 1, right-aligned; Date: in the default date format;
 * Logical: "T", "F" or empty; Memo: the whole memo). 1, or 0 (no current row, unknown column).
 * Ordinal 42.
 */
K8_API int16_t DB_GETTEXT(K8USER user, K8TABLE table, const char* column, char* buffer); /* 42 */
/** Stores the length of the column's text (without the zero) in *length. 1, or 0. Ordinal 43. */
K8_API int16_t DB_GETTEXTLENGTH(K8USER user, K8TABLE table, const char* column,
                                uint16_t* length);                                      /* 43 */
/** Stores the column's value as a 32-bit integer in *value. 1, or 0 when it does not convert.
 * Ordinal 46.
 */
K8_API int16_t DB_GETINT(K8USER user, K8TABLE table, const char* column, int32_t* value); /* 46 */
/** Stores the column's value as a 48-bit real in *value. 1, or 0. Ordinal 47. */
K8_API int16_t DB_GETREAL(K8USER user, K8TABLE table, const char* column, K8Real* value); /* 47 */
/** Writes the stored date "YYYYMMDD" (empty for no date) to buffer (K8Size_Date bytes). 1, or 0.
 * Ordinal 48.
 */
K8_API int16_t DB_GETDATE(K8USER user, K8TABLE table, const char* column, char* buffer); /* 48 */
/** Writes the date in format to buffer (K8Size_FormattedDate bytes). 1, or 0. Ordinal 49. */
K8_API int16_t DB_GETFORMATTEDDATE(K8USER user, K8TABLE table, const char* column,
                                   const char* format, char* buffer);                   /* 49 */
/** As DB_GETTEXT for column position (1-based). Ordinal 67. */
K8_API int16_t DB_GETTEXT_POS(K8USER user, K8TABLE table, int16_t position,
                              char* buffer);                                            /* 67 */
/** As DB_GETTEXTLENGTH for column position. Ordinal 68. */
K8_API int16_t DB_GETTEXTLENGTH_POS(K8USER user, K8TABLE table, int16_t position,
                                    uint16_t* length);                                  /* 68 */
/** Writes the default value of column position to buffer (K8Size_Name bytes). 1, or 0.
 * Ordinal 114.
 */
K8_API int16_t DB_GETDEFAULT_POS(K8USER user, K8TABLE table, int16_t position,
                                 char* buffer);                                         /* 114 */
/** Sets the column of the row buffer to text (converted to the column type); DB_BUFFERADD/UPDATE
 * store it. 1, or 0.
 * Ordinal 123.
 */
K8_API int16_t DB_PUTTEXT(K8USER user, K8TABLE table, const char* column,
                          const char* text);                                            /* 123 */
/** Stores 1 or 0 for a Logical column in *value. 1, or 0. Ordinal 124. */
K8_API int16_t DB_GETLOGICAL(K8USER user, K8TABLE table, const char* column,
                             uint8_t* value);                                           /* 124 */
/** Sets a Logical column of the row buffer. 1, or 0. Ordinal 125. */
K8_API int16_t DB_PUTLOGICAL(K8USER user, K8TABLE table, const char* column,
                             int16_t value);                                            /* 125 */
/** Copies a Binary column's bytes to buffer (DB_GETBINARYLENGTH bytes). 1, or 0. Ordinal 126. */
K8_API int16_t DB_GETBINARY(K8USER user, K8TABLE table, const char* column, void* buffer); /* 126 */
/** Sets a Binary column of the row buffer to length bytes at data. 1, or 0. Ordinal 127. */
K8_API int16_t DB_PUTBINARY(K8USER user, K8TABLE table, const char* column,
                            const void* data, int32_t length);                          /* 127 */
/** Sets a Numeric column of the row buffer from a 48-bit real. 1, or 0. Ordinal 128. */
K8_API int16_t DB_PUTREAL(K8USER user, K8TABLE table, const char* column, K8Real value); /* 128 */
/** The length in bytes of a Binary column's value (0 when empty or on failure). Ordinal 129. */
K8_API int32_t DB_GETBINARYLENGTH(K8USER user, K8TABLE table, const char* column);      /* 129 */
/** Empties a column of the row buffer. 1, or 0. Ordinal 130. */
K8_API int16_t DB_CLEARCOLUMN(K8USER user, K8TABLE table, const char* column);          /* 130 */
/** Sets a Date column of the row buffer from a date in the default date format. 1, or 0.
 * Ordinal 131.
 */
K8_API int16_t DB_PUTDATE(K8USER user, K8TABLE table, const char* column,
                          const char* date);                                            /* 131 */

/** @} */

/** @defgroup changes Row changes
 * Changes with values expressions (docs/values.md), under the primary and foreign keys' rules.
 * Outside a transaction, DB_UPDATEROW, DB_DELETEROW, DB_UPDATEROWS and DB_DELETEROWS make their
 * own, so that a cascade completes or leaves no trace.
 * @{ */
/** Adds a row made of the values expression ("NAME = ^Ada^, CITY = ^London^"; docs/values.md);
 * columns not named get their defaults. Checks the primary key (unique, not empty) and the foreign
 * keys (a parent row must exist). 1, or 0 with nothing added.
 * Ordinal 37.
 */
K8_API int16_t DB_ADDROW(K8USER user, K8TABLE table, const char* values);               /* 37 */
/** Deletes the current row, applying the deletion rules of the foreign keys that refer to it;
 * *found is 1 when the cursor then stands on a following row. 1, or 0 with nothing changed.
 * Ordinal 38.
 */
K8_API int16_t DB_DELETEROW(K8USER user, K8TABLE table, uint8_t* deleted);              /* 38 */
/** Changes the current row by the values expression; a changed primary key is carried to the
 * child rows by their update rules. 1, or 0 with nothing changed.
 * Ordinal 39.
 */
K8_API int16_t DB_UPDATEROW(K8USER user, K8TABLE table, const char* values);            /* 39 */
/** Updates every row meeting the condition by the values expression, all or none. 1, or 0.
 * Ordinal 72.
 */
K8_API int16_t DB_UPDATEROWS(K8USER user, K8TABLE table, const char* condition,
                             const char* values);                                       /* 72 */
/** Deletes every row meeting the condition, all or none. 1, or 0. Ordinal 73. */
K8_API int16_t DB_DELETEROWS(K8USER user, K8TABLE table, const char* condition);        /* 73 */
/** Adds the row buffer (filled by the DB_PUT... calls) as a new row. 1, or 0. Ordinal 120. */
K8_API int16_t DB_BUFFERADD(K8USER user, K8TABLE table);                                /* 120 */
/** Writes the row buffer back to the current row. 1, or 0. Ordinal 121. */
K8_API int16_t DB_BUFFERUPDATE(K8USER user, K8TABLE table);                             /* 121 */
/** Sets every column of the row buffer to its default. 1, or 0. Ordinal 122. */
K8_API int16_t DB_BUFFERCLEAR(K8USER user, K8TABLE table);                              /* 122 */

/** @} */

/** @defgroup transactions Transactions
 * One transaction at a time per session; DB_EXIT rolls a running one back.
 * @{ */
/** Begins a transaction: changes are kept back until DB_COMMITWORK (written) or
 * DB_ROLLBACKWORK (forgotten). One at a time per session. 1, or 0.
 * Ordinal 52.
 */
K8_API int16_t DB_BEGINWORK(K8USER user);                                               /* 52 */
/** Writes the transaction's changes and ends it. 1, or 0 (then nothing was written). Ordinal 53.
 */
K8_API int16_t DB_COMMITWORK(K8USER user);                                              /* 53 */
/** Forgets the transaction's changes and ends it. 1, or 0. Ordinal 54. */
K8_API int16_t DB_ROLLBACKWORK(K8USER user);                                            /* 54 */
/** 1 while a transaction runs in the session, else 0. Ordinal 79. */
K8_API int16_t DB_TRANSACTIONINPROGRESS(K8USER user);                                   /* 79 */

/** @} */

/** @defgroup statements Command statements
 * The statement language (docs/statements.md).
 * @{ */
/** Runs one statement of the statement language (docs/statements.md). 1, or 0. Ordinal 78. */
K8_API int16_t DB_DO(K8USER user, const char* statement);                               /* 78 */

/** @} */

/** @defgroup transfer Import, export and snapshots
 * ASCII files in and out, snapshot tables, packing and re-indexing.
 * @{ */
/** Adds the rows of a fixed-width ASCII file (one line per row, columns in order). 1, or 0.
 * Ordinal 33.
 */
K8_API int16_t DB_IMPORTASCII(K8USER user, K8TABLE table, const char* file);            /* 33 */
/** Adds the rows of a delimited ASCII file (delimiter: the separating character code). 1, or 0.
 * Ordinal 34.
 */
K8_API int16_t DB_IMPORTASCIIDELIMITED(K8USER user, K8TABLE table, int16_t delimiter,
                                       const char* file);                               /* 34 */
/** Writes the table's rows to a fixed-width ASCII file. 1, or 0. Ordinal 35. */
K8_API int16_t DB_EXPORTASCII(K8USER user, K8TABLE table, const char* file);            /* 35 */
/** Writes the rows to a delimited ASCII file (delimiter: the character code). 1, or 0.
 * Ordinal 36.
 */
K8_API int16_t DB_EXPORTASCIIDELIMITED(K8USER user, K8TABLE table, int16_t delimiter,
                                       const char* file);                               /* 36 */
/** No longer supported: reports so and returns 0. Ordinal 92. */
K8_API int16_t DB_IMPORTDBASE(K8USER user, K8TABLE table, const char* file);            /* 92 */
/** Makes a table holding a copy of the rows of the relational expression (format: a K8Format_
 * word). 1, or 0.
 * Ordinal 102.
 */
K8_API int16_t DB_CREATESNAPSHOTTABLE(K8USER user, const char* catalogName,
                                      const char* tableName, const char* expression,
                                      uint16_t format);                                 /* 102 */
/** Adds the rows of the relational expression over catalogName to the table. 1, or 0.
 * Ordinal 103.
 */
K8_API int16_t DB_IMPORTFROM(K8USER user, K8TABLE table, const char* catalogName,
                             const char* expression);                                   /* 103 */
/** Adds the current row of source to table (columns by name). 1, or 0. Ordinal 104. */
K8_API int16_t DB_IMPORTROW(K8USER user, K8TABLE table, K8TABLE source);                /* 104 */
/** Removes a snapshot table and its files. 1, or 0. Ordinal 107. */
K8_API int16_t DB_ERASESNAPSHOTTABLE(K8USER user, const char* tableName);               /* 107 */
/** Removes the deleted records of the table's files for good and rebuilds its indexes. 1, or 0.
 * Ordinal 132.
 */
K8_API int16_t DB_PACK(K8USER user, K8TABLE table);                                     /* 132 */
/** Rebuilds every index file of the table from its rows. 1, or 0. Ordinal 133. */
K8_API int16_t DB_REINDEX(K8USER user, K8TABLE table);                                  /* 133 */

/** @} */

/** @defgroup network Multi-user control
 * Network sessions share tables through control files in a shared directory; locks hold between
 * processes and machines.
 * @{ */
/** Starts a network session: controlDirectory is the shared directory of the control files,
 * maxUsers the number of users allowed. Returns the user handle, or 0.
 * Ordinal 150.
 */
K8_API K8USER DBNET_INIT(const char* userId, const char* controlDirectory,
                         int16_t maxUsers);                                             /* 150 */
/** Places (lockKind a K8Lock_ type) or removes (K8Lock_Release) the session's table lock. 1, or 0.
 * Ordinal 152.
 */
K8_API int16_t DBNET_LOCKTABLE(K8USER user, K8TABLE table, int16_t lockKind);           /* 152 */
/** Removes a crashed session's user and its locks from the control files. 1, or 0. Ordinal 154.
 */
K8_API int16_t DBNET_DELETEUSER(K8USER user, const char* userId);                       /* 154 */
/** 1 when the user answered the last lock-conflict question with Cancel. Ordinal 158. */
K8_API int16_t DBNET_USERCANCELLED(K8USER user);                                        /* 158 */
/** Reads the current row again under a row lock of lockKind. 1, or 0. Ordinal 159. */
K8_API int16_t DBNET_READROWLOCKED(K8USER user, K8TABLE table, int16_t lockKind);       /* 159 */
/** Writes the session's network user name to buffer (9 bytes). 1, or 0. Ordinal 160. */
K8_API int16_t DBNET_GETUSERNAME(K8USER user, char* buffer);                            /* 160 */
/** Copies the users control file to buffer (size bytes); *count records. 1, or 0. Ordinal 1000.
 */
K8_API int16_t DBNET_READUSERS(K8USER user, char* buffer, int16_t size, int16_t* count); /* 1000 */
/** Copies the locks control file to buffer (size bytes); *count records. 1, or 0. Ordinal 1001.
 */
K8_API int16_t DBNET_READLOCKS(K8USER user, char* buffer, int16_t size, int16_t* count); /* 1001 */
/** Copies the tables control file to buffer (size bytes); *count records. 1, or 0. Ordinal 1002.
 */
K8_API int16_t DBNET_READTABLES(K8USER user, char* buffer, int16_t size,
                                int16_t* count);                                        /* 1002 */
/** Starts accounting the time spent waiting for locks. 1, or 0. Ordinal 1003. */
K8_API int16_t DBNET_STARTTIMING(K8USER user);                                          /* 1003 */
/** Stops the lock-time accounting. 1, or 0. Ordinal 1004. */
K8_API int16_t DBNET_STOPTIMING(K8USER user);                                           /* 1004 */
/** The milliseconds accounted so far. Ordinal 1005. */
K8_API int32_t DBNET_GETTIME(K8USER user);                                              /* 1005 */

/** @} */

/** @defgroup bindings List boxes, combo boxes and edit controls
 * Window bindings: controls filled from and written to tables.
 * @{ */
/** Fills the list box with the table's rows (tabStops: tab positions of the columns; clear 1
 * empties it first). 1, or 0.
 * Ordinal 90.
 */
K8_API int16_t DB_TABLETOLISTBOX(K8USER user, K8TABLE table, K8HWND listBox,
                                 const char* tabStops, int16_t clear);                  /* 90 */
/** Fills the list box with the rows of the relational expression over the catalog file. 1, or 0.
 * Ordinal 91.
 */
K8_API int16_t DB_DATATOLISTBOX(const char* catalogName, const char* catalogFile,
                                const char* expression, K8HWND listBox,
                                const char* tabStops, int16_t clear);                   /* 91 */
/** Binds an edit control to a column: DB_EDITS... calls move values between them. 1, or 0.
 * Ordinal 93.
 */
K8_API int16_t DB_EDITATTACH(K8USER user, K8TABLE table, const char* column,
                             K8HWND edit);                                              /* 93 */
/** Unbinds the edit control of the column. 1, or 0. Ordinal 94. */
K8_API int16_t DB_EDITDETACH(K8USER user, K8TABLE table, const char* column);           /* 94 */
/** Unbinds every edit control of the table. 1, or 0. Ordinal 95. */
K8_API int16_t DB_EDITSDETACH(K8USER user, K8TABLE table);                              /* 95 */
/** Adds a row made of the bound edit controls' texts. 1, or 0. Ordinal 96. */
K8_API int16_t DB_EDITSADDTOTABLE(K8USER user, K8TABLE table);                          /* 96 */
/** Updates the current row from the bound edit controls. 1, or 0. Ordinal 97. */
K8_API int16_t DB_EDITSUPDATEROW(K8USER user, K8TABLE table);                           /* 97 */
/** Shows the current row in the bound edit controls. 1, or 0. Ordinal 98. */
K8_API int16_t DB_EDITSFROMROW(K8USER user, K8TABLE table);                             /* 98 */
/** The length of column (1-based) of list box line (0-based) filled by DB_TABLETOLISTBOX.
 * Ordinal 99.
 */
K8_API int16_t DB_GETLBITEMLENGTH(K8HWND listBox, int16_t line, int16_t column);        /* 99 */
/** Writes column of list box line to buffer (DB_GETLBITEMLENGTH + 1 bytes). Ordinal 100. */
K8_API int16_t DB_GETLBITEM(K8HWND listBox, int16_t line, int16_t column, char* buffer); /* 100 */
/** Empties the bound edit controls. 1, or 0. Ordinal 101. */
K8_API int16_t DB_EDITSCLEAR(K8USER user, K8TABLE table);                               /* 101 */
/** Fills the combo box with the values of the column. 1, or 0. Ordinal 108. */
K8_API int16_t DB_COLUMNTOCOMBOBOX(K8USER user, K8TABLE table, const char* column,
                                   K8HWND comboBox, int16_t clear);                     /* 108 */
/** Fills the combo box with a column of the rows of the relational expression. 1, or 0.
 * Ordinal 109.
 */
K8_API int16_t DB_DATACOLTOCOMBOBOX(const char* catalogName, const char* catalogFile,
                                    const char* expression, const char* column,
                                    K8HWND comboBox, int16_t clear);                    /* 109 */

/** @} */

/** @defgroup c_variants The _C variants: every out-value as a 16-bit integer
 * The same calls with every out-value as a 16-bit integer.
 * @{ */
/** As DB_DELETEROW, with *deleted a 16-bit integer. Ordinal 200. */
K8_API int16_t DB_DELETEROW_C(K8USER user, K8TABLE table, int16_t* deleted);            /* 200 */
/** As DB_GETNUMROWS (the same out-value; kept for the _C set). Ordinal 201. */
K8_API int16_t DB_GETNUMROWS_C(K8USER user, K8TABLE table, int32_t* count);             /* 201 */
/** As DB_GETNUMDELETIONS: no longer supported, reports so and returns 0. Ordinal 202. */
K8_API int16_t DB_GETNUMDELETIONS_C(K8USER user, K8TABLE table, int32_t* count);        /* 202 */
/** As DB_GETINT (the same out-value; kept for the _C set). Ordinal 203. */
K8_API int16_t DB_GETINT_C(K8USER user, K8TABLE table, const char* column,
                           int32_t* value);                                             /* 203 */
/** As DB_GETTEXTLENGTH (the same out-value; kept for the _C set). Ordinal 204. */
K8_API int16_t DB_GETTEXTLENGTH_C(K8USER user, K8TABLE table, const char* column,
                                  uint16_t* length);                                    /* 204 */
/** As DB_GETTEXTLENGTH_POS (the same out-value; kept for the _C set). Ordinal 205. */
K8_API int16_t DB_GETTEXTLENGTH_POS_C(K8USER user, K8TABLE table, int16_t position,
                                      uint16_t* length);                                /* 205 */
/** As DB_GETFIRSTROW, with *found a 16-bit integer (all 16 bits written). Ordinal 206. */
K8_API int16_t DB_GETFIRSTROW_C(K8USER user, K8TABLE table, int16_t* found);            /* 206 */
/** As DB_GETLASTROW, with *found a 16-bit integer. Ordinal 207. */
K8_API int16_t DB_GETLASTROW_C(K8USER user, K8TABLE table, int16_t* found);             /* 207 */
/** As DB_GETNEXTROW, with *found a 16-bit integer. Ordinal 208. */
K8_API int16_t DB_GETNEXTROW_C(K8USER user, K8TABLE table, int16_t* found);             /* 208 */
/** As DB_GETPREVROW, with *found a 16-bit integer. Ordinal 209. */
K8_API int16_t DB_GETPREVROW_C(K8USER user, K8TABLE table, int16_t* found);             /* 209 */
/** As DB_GETFIRSTROWWHERE, with *found a 16-bit integer. Ordinal 210. */
K8_API int16_t DB_GETFIRSTROWWHERE_C(K8USER user, K8TABLE table, const char* condition,
                                     int16_t* found);                                   /* 210 */
/** As DB_GETLASTROWWHERE, with *found a 16-bit integer. Ordinal 211. */
K8_API int16_t DB_GETLASTROWWHERE_C(K8USER user, K8TABLE table, const char* condition,
                                    int16_t* found);                                    /* 211 */
/** As DB_GETNEXTROWWHERE, with *found a 16-bit integer. Ordinal 212. */
K8_API int16_t DB_GETNEXTROWWHERE_C(K8USER user, K8TABLE table, int16_t* found);        /* 212 */
/** As DB_GETPREVROWWHERE, with *found a 16-bit integer. Ordinal 213. */
K8_API int16_t DB_GETPREVROWWHERE_C(K8USER user, K8TABLE table, int16_t* found);        /* 213 */
/** As DB_TABLETYPE. Ordinal 214. */
K8_API int16_t DB_TABLETYPE_C(K8USER user, const char* tableName, int16_t* kind);       /* 214 */
/** As DB_COLUMNPOS. Ordinal 215. */
K8_API int16_t DB_COLUMNPOS_C(K8USER user, K8TABLE table, const char* columnName,
                              int16_t* position);                                       /* 215 */
/** As DB_COLUMNTYPE. Ordinal 216. */
K8_API int16_t DB_COLUMNTYPE_C(K8USER user, K8TABLE table, int16_t position,
                               int16_t* type);                                          /* 216 */
/** As DB_COLUMNWIDTH. Ordinal 217. */
K8_API int16_t DB_COLUMNWIDTH_C(K8USER user, K8TABLE table, int16_t position,
                                int16_t* width);                                        /* 217 */

/** @} */

/** @defgroup reports Reports
 * Banded reports built by calls, bound to a table or snapshot, printed page by page
 * (K8_PRINT_TO=file.pdf prints to a file). The RPT_ADD... calls share the success flag *success.
 * @{ */
/** Starts a report definition; warning receives report messages (NULL: "Report Warning" boxes).
 * Returns the report handle, or 0.
 * Ordinal 301.
 */
K8_API K8REPORT RPT_INIT(K8ReportWarningProc warning, K8HWND owner);                    /* 301 */
/** Frees the report with its sections, groups and items; the handle is then invalid. The result
 * carries no information.
 * Ordinal 302.
 */
K8_API int16_t RPT_DESTROY(K8REPORT report);                                            /* 302 */
/** Adds a group section keyed on column (header 1: a group header, 0: a group footer) and
 * returns its section code, 0x4001 for the first and up to 0x4014 for the 20th; 0 with
 * "RPT_CreateGroup: Maximum number of groups already created." after that.
 * Ordinal 303.
 */
K8_API int16_t RPT_CREATEGROUP(K8REPORT report, const char* column, int16_t header);    /* 303 */
/** Sets the logical page size (the units of every item's position) and stores the option value.
 * Returns 1.
 * Ordinal 304.
 */
K8_API int16_t RPT_SETPAGESIZE(K8REPORT report, int16_t width, int16_t height,
                               int32_t option);                                         /* 304 */
/** Sets the width and height of section (1 report header, 2 page header, 3 detail, 4 page
 * footer, 5 report footer, or a group code); a section repeats across the page as often as its
 * width fits the page width. A section of height 0 takes no room. Returns 1, or 0 for an invalid
 * section code.
 * Ordinal 305.
 */
K8_API int16_t RPT_SETSECTIONSIZE(K8REPORT report, int16_t section, int16_t width,
                                  int16_t height);                                      /* 305 */
/** Starts a new page before each printing of section. 1, or 0 with a warning for the page header
 * and page footer.
 * Ordinal 306.
 */
K8_API int16_t RPT_SETBREAKBEFORE(K8REPORT report, int16_t section);                    /* 306 */
/** Starts a new page after each printing of section. 1, or 0 with a warning for the page header
 * and page footer.
 * Ordinal 307.
 */
K8_API int16_t RPT_SETBREAKAFTER(K8REPORT report, int16_t section);                     /* 307 */
/** Sets the text of the printing dialog (its first 31 characters; default "Tessel - Printing
 * Report"). Returns 1.
 * Ordinal 308.
 */
K8_API int16_t RPT_SETDLGTEXT(K8REPORT report, const char* text);                       /* 308 */
/** Adds a line from (x1, y1) to (x2, y2) to section, drawn with the pen (width, style) in colour
 * (RGB). Like every RPT_ADD... call: does nothing and returns 0 when *success is 0; otherwise
 * sets *success to 1 only when the item was added.
 * Ordinal 309.
 */
K8_API int16_t RPT_ADDLINE(K8REPORT report, int16_t section, int16_t x1, int16_t y1,
                           int16_t x2, int16_t y2, int16_t penWidth, int16_t penStyle,
                           int32_t colour, int16_t* success);                           /* 309 */
/** Adds a rectangle (left, top, width, height) drawn with the pen and filled with fillColour.
 * *success as for RPT_ADDLINE.
 * Ordinal 310.
 */
K8_API int16_t RPT_ADDRECT(K8REPORT report, int16_t section, int16_t left, int16_t top,
                           int16_t width, int16_t height, int16_t penWidth,
                           int16_t penStyle, int32_t fillColour, int16_t* success);     /* 310 */
/** Adds an ellipse inside the rectangle (left, top, width, height). *success as for RPT_ADDLINE.
 * Ordinal 311.
 */
K8_API int16_t RPT_ADDCIRCLE(K8REPORT report, int16_t section, int16_t left, int16_t top,
                             int16_t width, int16_t height, int16_t penWidth,
                             int16_t penStyle, int32_t fillColour, int16_t* success);   /* 311 */
/** Adds the device-independent bitmap of bitmapFile (read when printed) into the rectangle left,
 * top, right, bottom. *success as for RPT_ADDLINE.
 * Ordinal 312.
 */
K8_API int16_t RPT_ADDBITMAP(K8REPORT report, int16_t section, int16_t left, int16_t top,
                             int16_t right, int16_t bottom, const char* bitmapFile,
                             int32_t option, int16_t* success);                         /* 312 */
/** Adds a fixed text in the rectangle with formatFlags (the platform's DrawText flags), colour
 * and font (NULL: the default font); width and height 0 measure the text when printed. A NULL
 * text warns "RPT_AddText: Text is nil.". *success as for RPT_ADDLINE.
 * Ordinal 313.
 */
K8_API int16_t RPT_ADDTEXT(K8REPORT report, int16_t section, const char* text,
                           int16_t left, int16_t top, int16_t width, int16_t height,
                           uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                           int16_t* success);                                           /* 313 */
/** Adds the value of column of the report's table, written by the value format formatName
 * (texts: "Asis", "Upper case", "Lower case"; numbers: "0 (General)", "#,##0", "$#,##0.00" ...;
 * dates: a date format, empty for the stored form). A header section shows the row that
 * follows it, a footer section the row before. A NULL column warns
 * "RPT_AddDBCol: Column name is NIL.". *success as for RPT_ADDLINE. Ordinal 314. */
K8_API int16_t RPT_ADDDBCOL(K8REPORT report, int16_t section, const char* column,
                            const char* formatName, int16_t left, int16_t top,
                            int16_t width, int16_t height, uint16_t formatFlags,
                            int32_t colour, const K8LogFont* font, int16_t* success);   /* 314 */
/** Adds the page number, written by the number format format ("0 (General)", "#,##0" ...).
 * *success as for RPT_ADDLINE. Ordinal 315. */
K8_API int16_t RPT_ADDPAGENUM(K8REPORT report, int16_t section, const char* format,
                              int16_t left, int16_t top, int16_t width, int16_t height,
                              uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                              int16_t* success);                                        /* 315 */
/** Adds today's date in the date format format (docs/dates.md). *success as for RPT_ADDLINE.
 * Ordinal 316.
 */
K8_API int16_t RPT_ADDDATE(K8REPORT report, int16_t section, const char* format,
                           int16_t left, int16_t top, int16_t width, int16_t height,
                           uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                           int16_t* success);                                           /* 316 */
/** Adds the current time in the time format format ("hh:mm", "hh:mm:ss", "hh:mm am|pm" ...).
 * *success as for RPT_ADDLINE. Ordinal 317. */
K8_API int16_t RPT_ADDTIME(K8REPORT report, int16_t section, const char* format,
                           int16_t left, int16_t top, int16_t width, int16_t height,
                           uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                           int16_t* success);                                           /* 317 */
/** The arguments of the five aggregate calls: as RPT_ADDDBCOL, then resetCode, the section code
 * whose placing starts the aggregate over (2 each page, a group's code each group; another
 * code: over the whole report), then the success flag. */
#define K8_RPT_AGGREGATE_ARGS                                                          \
  K8REPORT report, int16_t section, const char *column, const char *formatName,        \
      int16_t left, int16_t top, int16_t width, int16_t height, uint16_t formatFlags,  \
      int32_t colour, const K8LogFont *font, int16_t resetCode, int16_t *success
/** Adds the sum of column's values over the rows since the last placing of the section resetCode
 * names (K8_RPT_AGGREGATE_ARGS), written in formatName. *success as for RPT_ADDLINE. Ordinal 318.
 */
K8_API int16_t RPT_ADDSUM(K8_RPT_AGGREGATE_ARGS);                                       /* 318 */
/** As RPT_ADDSUM, the number of rows. Ordinal 319. */
K8_API int16_t RPT_ADDCOUNT(K8_RPT_AGGREGATE_ARGS);                                     /* 319 */
/** As RPT_ADDSUM, the average of the column's values. Ordinal 320. */
K8_API int16_t RPT_ADDAVG(K8_RPT_AGGREGATE_ARGS);                                       /* 320 */
/** As RPT_ADDSUM, the smallest value. Ordinal 321. */
K8_API int16_t RPT_ADDMIN(K8_RPT_AGGREGATE_ARGS);                                       /* 321 */
/** As RPT_ADDSUM, the largest value. Ordinal 322. */
K8_API int16_t RPT_ADDMAX(K8_RPT_AGGREGATE_ARGS);                                       /* 322 */
/** Adds a text the application's routine computes each time the item is placed
 * (K8ReportTextProc); nothing is printed when it returns 0. *success as for RPT_ADDLINE.
 * Ordinal 323.
 */
K8_API int16_t RPT_ADDUSERFUNC(K8REPORT report, int16_t section, K8ReportTextProc routine,
                               int16_t left, int16_t top, int16_t width, int16_t height,
                               uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                               int16_t* success);                                       /* 323 */
/** Prints the report (the printer, or K8_PRINT_TO=file.pdf), numbering pages from firstPageNumber.
 * Ordinal 324.
 */
K8_API int16_t RPT_PRINTREPORT(K8REPORT report, int16_t firstPageNumber);               /* 324 */
/** Inside the print job of RPT_PRINTREPORT: produces and draws the next page. 1 while more pages
 * may follow, 0 when the report is finished, aborted or past the print range.
 * Ordinal 325.
 */
K8_API int16_t RPT_NEXTPAGE(K8REPORT report);                                           /* 325 */
/** Binds the report to tableName: DB_OPENCATALOG of catalogName, then DB_OPENTABLE (closing the
 * catalog again when that fails). 1, or 0 with the database call's messages reported.
 * Ordinal 351.
 */
K8_API int16_t RPT_OPENCATALOG(K8REPORT report, K8USER user, const char* catalogName,
                               const char* tableName);                                  /* 351 */
/** DB_CLOSECATALOG of the binding's catalog; the report no longer has a table. Returns its
 * result.
 * Ordinal 352.
 */
K8_API int16_t RPT_CLOSECATALOG(K8REPORT report);                                       /* 352 */
/** DB_EXIT of the binding's session. Returns its result. Ordinal 353. */
K8_API int16_t RPT_EXITDATABASE(K8REPORT report);                                       /* 353 */
/** DB_SETORDER of the report's table with order (a column list). Returns its result. Ordinal 354.
 */
K8_API int16_t RPT_SETORDER(K8REPORT report, const char* order);                        /* 354 */
/** DB_IMPORTFROM into the report's table: the rows of the relational expression over
 * catalogName. Returns its result.
 * Ordinal 355.
 */
K8_API int16_t RPT_IMPORTSNAPSHOT(K8REPORT report, K8USER user, const char* catalogName,
                                  const char* expression);                              /* 355 */
/** DB_CREATESNAPSHOTTABLE with these arguments; on success the snapshot becomes the report's
 * table (RPT_DROPTABLE removes it). Returns its result.
 * Ordinal 356.
 */
K8_API int16_t RPT_CREATESNAPSHOTTABLE(K8REPORT report, K8USER user,
                                       const char* catalogName, const char* tableName,
                                       const char* expression, uint16_t format);        /* 356 */
/** Removes the report's table: a snapshot with its index, then DB_DROPTABLE. No report handle
 * check; a stale handle does nothing.
 * Ordinal 357.
 */
K8_API int16_t RPT_DROPTABLE(K8REPORT report);                                          /* 357 */

/** @} */

/** @defgroup exit Library exit
 * The library's exit procedure.
 * @{ */
/** The library's exit procedure (kept for old programs). Ordinal 1006. */
K8_API int16_t WEP(int16_t exitType);                                                   /* 1006 */
/** @} */

#ifdef __cplusplus
}
#endif

#endif /* K8DBN200_H */
