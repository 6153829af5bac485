/* K8DBN200: the relational database engine on dBase files, as a flat C API.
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

#if defined(__GNUC__)
#define K8_API __attribute__((visibility("default")))
#else
#define K8_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t K8USER;   /* user handle (session) */
typedef uint16_t K8CAT;    /* catalog handle */
typedef uint16_t K8TDEF;   /* table definition handle */
typedef uint16_t K8TABLE;  /* table handle (open table instance) */
typedef uint16_t K8REPORT; /* report handle */
typedef uint16_t K8HWND;   /* window handle */

/* The 48-bit real: byte 0 biased exponent (bias 129, 0 means zero), bytes 1-5 a 39-bit fraction
 * with implicit leading 1, least significant byte first, sign in the top bit of byte 5. */
typedef struct K8Real {
  uint8_t b[6];
} K8Real;

/* The 50-byte font description of report items (a Windows LOGFONT image). */
typedef struct K8LogFont {
  uint8_t bytes[50];
} K8LogFont;

typedef void (*K8WarningProc)(const char* text);
typedef void (*K8ReportWarningProc)(const char* text);
typedef int16_t (*K8ReportTextProc)(K8USER user, K8TABLE table, char* buffer500);

/* Sessions, reporting and settings */
K8_API K8USER DB_INIT(const char* userId, int16_t mode);                                 /* 1 */
K8_API int16_t DB_SETWORKDIRECTORY(K8USER user, const char* directory);                  /* 2 */
K8_API int16_t DB_SETDEFAULTDATEFORMAT(K8USER user, const char* format);                 /* 3 */
K8_API int16_t DB_SETNOTIFYWINDOW(K8USER user, K8HWND window);                           /* 4 */
K8_API int16_t DB_SETWARNINGPROC(K8USER user, K8WarningProc proc);                       /* 5 */
K8_API void DB_ENABLEERRORHANDLING(K8USER user, int16_t enable);                         /* 6 */
K8_API void DB_WARNING(K8USER user);                                                     /* 7 */
K8_API void DB_CLEARWARNINGS(K8USER user);                                               /* 8 */
K8_API int16_t DB_EXIT(K8USER user);                                                     /* 55 */
K8_API void DB_ADDWARNING(K8USER user, const char* text);                                /* 56 */
K8_API int16_t DB_K8GETUSERID(K8USER user, char* buffer);                                /* 134 */
K8_API int16_t DB_ISNETWORK(K8USER user);                                                /* 151 */

/* Dates */
K8_API int16_t DB_VALIDDATEFORMAT(const char* format, char* error);                     /* 111 */
K8_API int16_t DB_VALIDDATE(K8USER user, const char* date, const char* format,
                            char* error);                                               /* 112 */
K8_API int16_t DB_VALIDDEFAULTDATE(K8USER user, const char* date, char* error);         /* 113 */

/* Schema definition */
K8_API K8CAT DB_CREATECATALOG(K8USER user, const char* catalogName,
                              const char* catalogFile);                                 /* 9 */
K8_API K8TDEF DB_DEFINETABLE(K8USER user, K8CAT catalog, const char* tableName,
                             const char* tableFile, const char* indexName, uint16_t format,
                             const char* tablePath);                                    /* 10 */
K8_API K8TDEF DB_DEFINEDERIVEDTABLE(K8USER user, K8CAT catalog, const char* tableName,
                                    const char* expression);                            /* 11 */
K8_API int16_t DB_DEFINECOLUMN(K8USER user, K8TDEF table, const char* columnName,
                               int16_t type, int16_t width, int16_t decimals,
                               const char* defaultValue, int32_t columnId);             /* 12 */
K8_API int16_t DB_DEFINEPK(K8USER user, K8TDEF table, const char* columns);             /* 13 */
K8_API int16_t DB_DEFINEFK(K8USER user, K8TDEF table, const char* columns,
                           const char* referencedTable, uint16_t options);              /* 14 */
K8_API int16_t DB_DEFINEINDEX(K8USER user, K8TDEF table, const char* columns);          /* 15 */
K8_API int16_t DB_SETCHARACTEROVERFLOWS(K8USER user, K8TDEF table, int16_t setting);    /* 16 */
K8_API int16_t DB_SETNUMERICOVERFLOWS(K8USER user, K8TDEF table, int16_t setting);      /* 17 */
K8_API int16_t DB_SETCONVERSIONERRORS(K8USER user, K8TDEF table, int16_t setting);      /* 18 */
K8_API int16_t DB_WRITECATALOG(K8USER user, K8CAT catalog);                             /* 19 */
K8_API int16_t DB_CREATEINDEX(K8USER user, const char* catalogName, const char* tableName,
                              const char* indexName, const char* columns);              /* 105 */
K8_API int16_t DB_DROPINDEX(K8USER user, const char* catalogName, const char* tableName,
                            const char* indexName);                                     /* 106 */

/* Catalog loading, opening and paths */
K8_API int16_t DB_LOADCATALOG(K8USER user, const char* catalogName,
                              const char* catalogFile);                                 /* 21 */
K8_API int16_t DB_SETTABLEPATH(K8USER user, const char* tableName, const char* dir);    /* 22 */
K8_API int16_t DB_SETTABLEPATHALL(K8USER user, const char* catalogName,
                                  const char* dir);                                     /* 23 */
K8_API int16_t DB_SETINDEXPATH(K8USER user, const char* tableName, const char* dir);    /* 24 */
K8_API int16_t DB_SETINDEXPATHALL(K8USER user, const char* catalogName,
                                  const char* dir);                                     /* 25 */
K8_API int16_t DB_OPENCATALOG(K8USER user, const char* catalogName);                    /* 26 */
K8_API int16_t DB_UNLOADCATALOG(K8USER user, const char* catalogName);                  /* 27 */
K8_API int16_t DB_CREATEDERIVEDTABLE(K8USER user, const char* catalogName,
                                     const char* tableName, const char* expression);    /* 28 */
K8_API int16_t DB_DROPTABLE(K8USER user, const char* tableName);                        /* 59 */
K8_API int16_t DB_CLOSECATALOG(K8USER user, const char* catalogName);                   /* 88 */

/* Schema listing */
K8_API int16_t DB_WRITESCHEMATEXTFILE(K8USER user, const char* catalogName,
                                      const char* outputFile);                          /* 20 */
K8_API int16_t DB_PRINTSCHEMATEXT(K8USER user, const char* catalogName,
                                  uint16_t printTarget);                                /* 110 */

/* Schema queries */
K8_API int16_t DB_NUMCOLUMNS(K8USER user, K8TABLE table);                               /* 50 */
K8_API void DB_LOADLISTBOX_TABLES(const char* catalogName, K8HWND listBox);             /* 57 */
K8_API void DB_LOADLISTBOX_COLUMNS(const char* tableName, K8HWND listBox);              /* 58 */
K8_API int16_t DB_COLUMNNAME(K8USER user, K8TABLE table, int16_t position, char* buffer); /* 60 */
K8_API int16_t DB_COLUMNWIDTH(K8USER user, K8TABLE table, int16_t position,
                              int16_t* width);                                          /* 61 */
K8_API int16_t DB_COLUMNTYPE(K8USER user, K8TABLE table, int16_t position,
                             int16_t* type);                                            /* 69 */
K8_API int16_t DB_COLUMNPOS(K8USER user, K8TABLE table, const char* columnName,
                            int16_t* position);                                         /* 70 */
K8_API int16_t DB_TABLETYPE(K8USER user, const char* tableName, int16_t* kind);         /* 71 */
K8_API int16_t DB_QUALIFIEDCOLUMNNAME(K8USER user, K8TABLE table, int16_t position,
                                      char* buffer);                                    /* 80 */
K8_API K8TDEF DB_K8TABLEHANDLE(const char* tableName);                                  /* 81 */
K8_API int16_t DB_K8NUMCOLUMNS(K8TDEF table);                                           /* 82 */
K8_API int16_t DB_K8COLNAME(K8TDEF table, int16_t position, char* buffer);              /* 83 */
K8_API int16_t DB_K8COLWIDTH(K8TDEF table, int16_t position);                           /* 84 */
K8_API int16_t DB_K8QUALIFIEDCOLNAME(K8TDEF table, int16_t position, char* buffer);     /* 85 */
K8_API int16_t DB_K8COLTYPE(K8USER user, K8TDEF table, int16_t position);               /* 86 */
K8_API int16_t DB_K8COLDECIMALS(K8TDEF table, int16_t position);                        /* 87 */
K8_API int16_t DB_K8COLPOS(K8USER user, K8TDEF table, const char* columnName);          /* 89 */

/* Table instances, cursors and row references */
K8_API K8TABLE DB_OPENTABLE(K8USER user, const char* tableName);                        /* 29 */
K8_API int16_t DB_OPENPHYSICALFILES(K8USER user, K8TABLE table);                        /* 30 */
K8_API int16_t DB_CLOSEPHYSICALFILES(K8USER user, K8TABLE table);                       /* 31 */
K8_API int16_t DB_SETORDER(K8USER user, K8TABLE table, const char* order);              /* 32 */
K8_API int16_t DB_GETFIRSTROW(K8USER user, K8TABLE table, uint8_t* found);              /* 40 */
K8_API int16_t DB_GETNEXTROW(K8USER user, K8TABLE table, uint8_t* found);               /* 41 */
K8_API int16_t DB_GETNUMROWS(K8USER user, K8TABLE table, int32_t* count);               /* 44 */
K8_API int16_t DB_GETNUMDELETIONS(K8USER user, K8TABLE table, int32_t* count);          /* 45 */
K8_API int16_t DB_CLOSETABLE(K8USER user, K8TABLE table);                               /* 51 */
K8_API int16_t DB_GETREFSIZE(K8USER user, K8TABLE table);                               /* 62 */
K8_API int16_t DB_MAKEROWREF(K8USER user, K8TABLE table, char* reference);              /* 63 */
K8_API int16_t DB_GETROWBYREF(K8USER user, K8TABLE table, const char* reference);       /* 64 */
K8_API int16_t DB_GETPREVROW(K8USER user, K8TABLE table, uint8_t* found);               /* 65 */
K8_API int16_t DB_GETLASTROW(K8USER user, K8TABLE table, uint8_t* found);               /* 66 */

/* Search by condition */
K8_API int16_t DB_GETFIRSTROWWHERE(K8USER user, K8TABLE table, const char* condition,
                                   uint8_t* found);                                     /* 74 */
K8_API int16_t DB_GETLASTROWWHERE(K8USER user, K8TABLE table, const char* condition,
                                  uint8_t* found);                                      /* 75 */
K8_API int16_t DB_GETNEXTROWWHERE(K8USER user, K8TABLE table, uint8_t* found);          /* 76 */
K8_API int16_t DB_GETPREVROWWHERE(K8USER user, K8TABLE table, uint8_t* found);          /* 77 */

/* Column values */
K8_API int16_t DB_GETTEXT(K8USER user, K8TABLE table, const char* column, char* buffer); /* 42 */
K8_API int16_t DB_GETTEXTLENGTH(K8USER user, K8TABLE table, const char* column,
                                uint16_t* length);                                      /* 43 */
K8_API int16_t DB_GETINT(K8USER user, K8TABLE table, const char* column, int32_t* value); /* 46 */
K8_API int16_t DB_GETREAL(K8USER user, K8TABLE table, const char* column, K8Real* value); /* 47 */
K8_API int16_t DB_GETDATE(K8USER user, K8TABLE table, const char* column, char* buffer); /* 48 */
K8_API int16_t DB_GETFORMATTEDDATE(K8USER user, K8TABLE table, const char* column,
                                   const char* format, char* buffer);                   /* 49 */
K8_API int16_t DB_GETTEXT_POS(K8USER user, K8TABLE table, int16_t position,
                              char* buffer);                                            /* 67 */
K8_API int16_t DB_GETTEXTLENGTH_POS(K8USER user, K8TABLE table, int16_t position,
                                    uint16_t* length);                                  /* 68 */
K8_API int16_t DB_GETDEFAULT_POS(K8USER user, K8TABLE table, int16_t position,
                                 char* buffer);                                         /* 114 */
K8_API int16_t DB_PUTTEXT(K8USER user, K8TABLE table, const char* column,
                          const char* text);                                            /* 123 */
K8_API int16_t DB_GETLOGICAL(K8USER user, K8TABLE table, const char* column,
                             uint8_t* value);                                           /* 124 */
K8_API int16_t DB_PUTLOGICAL(K8USER user, K8TABLE table, const char* column,
                             int16_t value);                                            /* 125 */
K8_API int16_t DB_GETBINARY(K8USER user, K8TABLE table, const char* column, void* buffer); /* 126 */
K8_API int16_t DB_PUTBINARY(K8USER user, K8TABLE table, const char* column,
                            const void* data, int32_t length);                          /* 127 */
K8_API int16_t DB_PUTREAL(K8USER user, K8TABLE table, const char* column, K8Real value); /* 128 */
K8_API int32_t DB_GETBINARYLENGTH(K8USER user, K8TABLE table, const char* column);      /* 129 */
K8_API int16_t DB_CLEARCOLUMN(K8USER user, K8TABLE table, const char* column);          /* 130 */
K8_API int16_t DB_PUTDATE(K8USER user, K8TABLE table, const char* column,
                          const char* date);                                            /* 131 */

/* Row changes */
K8_API int16_t DB_ADDROW(K8USER user, K8TABLE table, const char* values);               /* 37 */
K8_API int16_t DB_DELETEROW(K8USER user, K8TABLE table, uint8_t* deleted);              /* 38 */
K8_API int16_t DB_UPDATEROW(K8USER user, K8TABLE table, const char* values);            /* 39 */
K8_API int16_t DB_UPDATEROWS(K8USER user, K8TABLE table, const char* condition,
                             const char* values);                                       /* 72 */
K8_API int16_t DB_DELETEROWS(K8USER user, K8TABLE table, const char* condition);        /* 73 */
K8_API int16_t DB_BUFFERADD(K8USER user, K8TABLE table);                                /* 120 */
K8_API int16_t DB_BUFFERUPDATE(K8USER user, K8TABLE table);                             /* 121 */
K8_API int16_t DB_BUFFERCLEAR(K8USER user, K8TABLE table);                              /* 122 */

/* Transactions */
K8_API int16_t DB_BEGINWORK(K8USER user);                                               /* 52 */
K8_API int16_t DB_COMMITWORK(K8USER user);                                              /* 53 */
K8_API int16_t DB_ROLLBACKWORK(K8USER user);                                            /* 54 */
K8_API int16_t DB_TRANSACTIONINPROGRESS(K8USER user);                                   /* 79 */

/* Command statements */
K8_API int16_t DB_DO(K8USER user, const char* statement);                               /* 78 */

/* Import, export and snapshots */
K8_API int16_t DB_IMPORTASCII(K8USER user, K8TABLE table, const char* file);            /* 33 */
K8_API int16_t DB_IMPORTASCIIDELIMITED(K8USER user, K8TABLE table, int16_t delimiter,
                                       const char* file);                               /* 34 */
K8_API int16_t DB_EXPORTASCII(K8USER user, K8TABLE table, const char* file);            /* 35 */
K8_API int16_t DB_EXPORTASCIIDELIMITED(K8USER user, K8TABLE table, int16_t delimiter,
                                       const char* file);                               /* 36 */
K8_API int16_t DB_IMPORTDBASE(K8USER user, K8TABLE table, const char* file);            /* 92 */
K8_API int16_t DB_CREATESNAPSHOTTABLE(K8USER user, const char* catalogName,
                                      const char* tableName, const char* expression,
                                      uint16_t format);                                 /* 102 */
K8_API int16_t DB_IMPORTFROM(K8USER user, K8TABLE table, const char* catalogName,
                             const char* expression);                                   /* 103 */
K8_API int16_t DB_IMPORTROW(K8USER user, K8TABLE table, K8TABLE source);                /* 104 */
K8_API int16_t DB_ERASESNAPSHOTTABLE(K8USER user, const char* tableName);               /* 107 */
K8_API int16_t DB_PACK(K8USER user, K8TABLE table);                                     /* 132 */
K8_API int16_t DB_REINDEX(K8USER user, K8TABLE table);                                  /* 133 */

/* Multi-user control */
K8_API K8USER DBNET_INIT(const char* userId, const char* controlDirectory,
                         int16_t maxUsers);                                             /* 150 */
K8_API int16_t DBNET_LOCKTABLE(K8USER user, K8TABLE table, int16_t lockKind);           /* 152 */
K8_API int16_t DBNET_DELETEUSER(K8USER user, const char* userId);                       /* 154 */
K8_API int16_t DBNET_USERCANCELLED(K8USER user);                                        /* 158 */
K8_API int16_t DBNET_READROWLOCKED(K8USER user, K8TABLE table, int16_t lockKind);       /* 159 */
K8_API int16_t DBNET_GETUSERNAME(K8USER user, char* buffer);                            /* 160 */
K8_API int16_t DBNET_READUSERS(K8USER user, char* buffer, int16_t size, int16_t* count); /* 1000 */
K8_API int16_t DBNET_READLOCKS(K8USER user, char* buffer, int16_t size, int16_t* count); /* 1001 */
K8_API int16_t DBNET_READTABLES(K8USER user, char* buffer, int16_t size,
                                int16_t* count);                                        /* 1002 */
K8_API int16_t DBNET_STARTTIMING(K8USER user);                                          /* 1003 */
K8_API int16_t DBNET_STOPTIMING(K8USER user);                                           /* 1004 */
K8_API int32_t DBNET_GETTIME(K8USER user);                                              /* 1005 */

/* List boxes, combo boxes and edit controls */
K8_API int16_t DB_TABLETOLISTBOX(K8USER user, K8TABLE table, K8HWND listBox,
                                 const char* tabStops, int16_t clear);                  /* 90 */
K8_API int16_t DB_DATATOLISTBOX(const char* catalogName, const char* catalogFile,
                                const char* expression, K8HWND listBox,
                                const char* tabStops, int16_t clear);                   /* 91 */
K8_API int16_t DB_EDITATTACH(K8USER user, K8TABLE table, const char* column,
                             K8HWND edit);                                              /* 93 */
K8_API int16_t DB_EDITDETACH(K8USER user, K8TABLE table, const char* column);           /* 94 */
K8_API int16_t DB_EDITSDETACH(K8USER user, K8TABLE table);                              /* 95 */
K8_API int16_t DB_EDITSADDTOTABLE(K8USER user, K8TABLE table);                          /* 96 */
K8_API int16_t DB_EDITSUPDATEROW(K8USER user, K8TABLE table);                           /* 97 */
K8_API int16_t DB_EDITSFROMROW(K8USER user, K8TABLE table);                             /* 98 */
K8_API int16_t DB_GETLBITEMLENGTH(K8HWND listBox, int16_t line, int16_t column);        /* 99 */
K8_API int16_t DB_GETLBITEM(K8HWND listBox, int16_t line, int16_t column, char* buffer); /* 100 */
K8_API int16_t DB_EDITSCLEAR(K8USER user, K8TABLE table);                               /* 101 */
K8_API int16_t DB_COLUMNTOCOMBOBOX(K8USER user, K8TABLE table, const char* column,
                                   K8HWND comboBox, int16_t clear);                     /* 108 */
K8_API int16_t DB_DATACOLTOCOMBOBOX(const char* catalogName, const char* catalogFile,
                                    const char* expression, const char* column,
                                    K8HWND comboBox, int16_t clear);                    /* 109 */

/* The _C variants: every out-value as a 16-bit integer */
K8_API int16_t DB_DELETEROW_C(K8USER user, K8TABLE table, int16_t* deleted);            /* 200 */
K8_API int16_t DB_GETNUMROWS_C(K8USER user, K8TABLE table, int32_t* count);             /* 201 */
K8_API int16_t DB_GETNUMDELETIONS_C(K8USER user, K8TABLE table, int32_t* count);        /* 202 */
K8_API int16_t DB_GETINT_C(K8USER user, K8TABLE table, const char* column,
                           int32_t* value);                                             /* 203 */
K8_API int16_t DB_GETTEXTLENGTH_C(K8USER user, K8TABLE table, const char* column,
                                  uint16_t* length);                                    /* 204 */
K8_API int16_t DB_GETTEXTLENGTH_POS_C(K8USER user, K8TABLE table, int16_t position,
                                      uint16_t* length);                                /* 205 */
K8_API int16_t DB_GETFIRSTROW_C(K8USER user, K8TABLE table, int16_t* found);            /* 206 */
K8_API int16_t DB_GETLASTROW_C(K8USER user, K8TABLE table, int16_t* found);             /* 207 */
K8_API int16_t DB_GETNEXTROW_C(K8USER user, K8TABLE table, int16_t* found);             /* 208 */
K8_API int16_t DB_GETPREVROW_C(K8USER user, K8TABLE table, int16_t* found);             /* 209 */
K8_API int16_t DB_GETFIRSTROWWHERE_C(K8USER user, K8TABLE table, const char* condition,
                                     int16_t* found);                                   /* 210 */
K8_API int16_t DB_GETLASTROWWHERE_C(K8USER user, K8TABLE table, const char* condition,
                                    int16_t* found);                                    /* 211 */
K8_API int16_t DB_GETNEXTROWWHERE_C(K8USER user, K8TABLE table, int16_t* found);        /* 212 */
K8_API int16_t DB_GETPREVROWWHERE_C(K8USER user, K8TABLE table, int16_t* found);        /* 213 */
K8_API int16_t DB_TABLETYPE_C(K8USER user, const char* tableName, int16_t* kind);       /* 214 */
K8_API int16_t DB_COLUMNPOS_C(K8USER user, K8TABLE table, const char* columnName,
                              int16_t* position);                                       /* 215 */
K8_API int16_t DB_COLUMNTYPE_C(K8USER user, K8TABLE table, int16_t position,
                               int16_t* type);                                          /* 216 */
K8_API int16_t DB_COLUMNWIDTH_C(K8USER user, K8TABLE table, int16_t position,
                                int16_t* width);                                        /* 217 */

/* Reports */
K8_API K8REPORT RPT_INIT(K8ReportWarningProc warning, K8HWND owner);                    /* 301 */
K8_API int16_t RPT_DESTROY(K8REPORT report);                                            /* 302 */
K8_API int16_t RPT_CREATEGROUP(K8REPORT report, const char* column, int16_t header);    /* 303 */
K8_API int16_t RPT_SETPAGESIZE(K8REPORT report, int16_t width, int16_t height,
                               int32_t option);                                         /* 304 */
K8_API int16_t RPT_SETSECTIONSIZE(K8REPORT report, int16_t section, int16_t width,
                                  int16_t height);                                      /* 305 */
K8_API int16_t RPT_SETBREAKBEFORE(K8REPORT report, int16_t section);                    /* 306 */
K8_API int16_t RPT_SETBREAKAFTER(K8REPORT report, int16_t section);                     /* 307 */
K8_API int16_t RPT_SETDLGTEXT(K8REPORT report, const char* text);                       /* 308 */
K8_API int16_t RPT_ADDLINE(K8REPORT report, int16_t section, int16_t x1, int16_t y1,
                           int16_t x2, int16_t y2, int16_t penWidth, int16_t penStyle,
                           int32_t colour, int16_t* success);                           /* 309 */
K8_API int16_t RPT_ADDRECT(K8REPORT report, int16_t section, int16_t left, int16_t top,
                           int16_t width, int16_t height, int16_t penWidth,
                           int16_t penStyle, int32_t fillColour, int16_t* success);     /* 310 */
K8_API int16_t RPT_ADDCIRCLE(K8REPORT report, int16_t section, int16_t left, int16_t top,
                             int16_t width, int16_t height, int16_t penWidth,
                             int16_t penStyle, int32_t fillColour, int16_t* success);   /* 311 */
K8_API int16_t RPT_ADDBITMAP(K8REPORT report, int16_t section, int16_t left, int16_t top,
                             int16_t right, int16_t bottom, const char* bitmapFile,
                             int32_t option, int16_t* success);                         /* 312 */
K8_API int16_t RPT_ADDTEXT(K8REPORT report, int16_t section, const char* text,
                           int16_t left, int16_t top, int16_t width, int16_t height,
                           uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                           int16_t* success);                                           /* 313 */
K8_API int16_t RPT_ADDDBCOL(K8REPORT report, int16_t section, const char* column,
                            const char* formatName, int16_t left, int16_t top,
                            int16_t width, int16_t height, uint16_t formatFlags,
                            int32_t colour, const K8LogFont* font, int16_t* success);   /* 314 */
K8_API int16_t RPT_ADDPAGENUM(K8REPORT report, int16_t section, const char* format,
                              int16_t left, int16_t top, int16_t width, int16_t height,
                              uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                              int16_t* success);                                        /* 315 */
K8_API int16_t RPT_ADDDATE(K8REPORT report, int16_t section, const char* format,
                           int16_t left, int16_t top, int16_t width, int16_t height,
                           uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                           int16_t* success);                                           /* 316 */
K8_API int16_t RPT_ADDTIME(K8REPORT report, int16_t section, const char* format,
                           int16_t left, int16_t top, int16_t width, int16_t height,
                           uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                           int16_t* success);                                           /* 317 */
#define K8_RPT_AGGREGATE_ARGS                                                          \
  K8REPORT report, int16_t section, const char *column, const char *formatName,        \
      int16_t left, int16_t top, int16_t width, int16_t height, uint16_t formatFlags,  \
      int32_t colour, const K8LogFont *font, int16_t resetCode, int16_t *success
K8_API int16_t RPT_ADDSUM(K8_RPT_AGGREGATE_ARGS);                                       /* 318 */
K8_API int16_t RPT_ADDCOUNT(K8_RPT_AGGREGATE_ARGS);                                     /* 319 */
K8_API int16_t RPT_ADDAVG(K8_RPT_AGGREGATE_ARGS);                                       /* 320 */
K8_API int16_t RPT_ADDMIN(K8_RPT_AGGREGATE_ARGS);                                       /* 321 */
K8_API int16_t RPT_ADDMAX(K8_RPT_AGGREGATE_ARGS);                                       /* 322 */
K8_API int16_t RPT_ADDUSERFUNC(K8REPORT report, int16_t section, K8ReportTextProc routine,
                               int16_t left, int16_t top, int16_t width, int16_t height,
                               uint16_t formatFlags, int32_t colour, const K8LogFont* font,
                               int16_t* success);                                       /* 323 */
K8_API int16_t RPT_PRINTREPORT(K8REPORT report, int16_t firstPageNumber);               /* 324 */
K8_API int16_t RPT_NEXTPAGE(K8REPORT report);                                           /* 325 */
K8_API int16_t RPT_OPENCATALOG(K8REPORT report, K8USER user, const char* catalogName,
                               const char* tableName);                                  /* 351 */
K8_API int16_t RPT_CLOSECATALOG(K8REPORT report);                                       /* 352 */
K8_API int16_t RPT_EXITDATABASE(K8REPORT report);                                       /* 353 */
K8_API int16_t RPT_SETORDER(K8REPORT report, const char* order);                        /* 354 */
K8_API int16_t RPT_IMPORTSNAPSHOT(K8REPORT report, K8USER user, const char* catalogName,
                                  const char* expression);                              /* 355 */
K8_API int16_t RPT_CREATESNAPSHOTTABLE(K8REPORT report, K8USER user,
                                       const char* catalogName, const char* tableName,
                                       const char* expression, uint16_t format);        /* 356 */
K8_API int16_t RPT_DROPTABLE(K8REPORT report);                                          /* 357 */

/* Library exit */
K8_API int16_t WEP(int16_t exitType);                                                   /* 1006 */

#ifdef __cplusplus
}
#endif

#endif /* K8DBN200_H */
