// Every export of K8DBN200: ordinal, export name, and the routine's name as messages and the
// invalid-user-handle caption spell it. The ordinal table and the routine names are generated
// from this one list, so they cannot drift apart.
//
// K8_EXPORT(ordinal, EXPORT_NAME, "Routine_Name")
#define K8_EXPORT_LIST(K8_EXPORT)                                              \
  /* sessions, reporting and settings */                                       \
  K8_EXPORT(1, DB_INIT, "DB_Init")                                             \
  K8_EXPORT(2, DB_SETWORKDIRECTORY, "DB_SetWorkDirectory")                     \
  K8_EXPORT(3, DB_SETDEFAULTDATEFORMAT, "DB_SetDefaultDateFormat")             \
  K8_EXPORT(4, DB_SETNOTIFYWINDOW, "DB_SetNotifyWindow")                       \
  K8_EXPORT(5, DB_SETWARNINGPROC, "DB_SetWarningProc")                         \
  K8_EXPORT(6, DB_ENABLEERRORHANDLING, "DB_EnableErrorHandling")               \
  K8_EXPORT(7, DB_WARNING, "DB_Warning")                                       \
  K8_EXPORT(8, DB_CLEARWARNINGS, "DB_ClearWarnings")                           \
  K8_EXPORT(55, DB_EXIT, "DB_Exit")                                            \
  K8_EXPORT(56, DB_ADDWARNING, "DB_AddWarning")                                \
  K8_EXPORT(134, DB_K8GETUSERID, "DB_K8GetUserId")                             \
  K8_EXPORT(151, DB_ISNETWORK, "DB_IsNetwork")                                 \
  /* dates */                                                                  \
  K8_EXPORT(111, DB_VALIDDATEFORMAT, "DB_ValidDateFormat")                     \
  K8_EXPORT(112, DB_VALIDDATE, "DB_ValidDate")                                 \
  K8_EXPORT(113, DB_VALIDDEFAULTDATE, "DB_ValidDefaultDate")                   \
  /* schema definition */                                                      \
  K8_EXPORT(9, DB_CREATECATALOG, "DB_CreateCatalog")                           \
  K8_EXPORT(10, DB_DEFINETABLE, "DB_DefineTable")                              \
  K8_EXPORT(11, DB_DEFINEDERIVEDTABLE, "DB_DefineDerivedTable")                \
  K8_EXPORT(12, DB_DEFINECOLUMN, "DB_DefineColumn")                            \
  K8_EXPORT(13, DB_DEFINEPK, "DB_DefinePK")                                    \
  K8_EXPORT(14, DB_DEFINEFK, "DB_DefineFK")                                    \
  K8_EXPORT(15, DB_DEFINEINDEX, "DB_DefineIndex")                              \
  K8_EXPORT(16, DB_SETCHARACTEROVERFLOWS, "DB_SetCharacterOverflows")          \
  K8_EXPORT(17, DB_SETNUMERICOVERFLOWS, "DB_SetNumericOverflows")              \
  K8_EXPORT(18, DB_SETCONVERSIONERRORS, "DB_SetConversionErrors")              \
  K8_EXPORT(19, DB_WRITECATALOG, "DB_WriteCatalog")                            \
  K8_EXPORT(105, DB_CREATEINDEX, "DB_CreateIndex")                             \
  K8_EXPORT(106, DB_DROPINDEX, "DB_DropIndex")                                 \
  /* catalog loading, opening and paths */                                     \
  K8_EXPORT(21, DB_LOADCATALOG, "DB_LoadCatalog")                              \
  K8_EXPORT(22, DB_SETTABLEPATH, "DB_SetTablePath")                            \
  K8_EXPORT(23, DB_SETTABLEPATHALL, "DB_SetTablePathAll")                      \
  K8_EXPORT(24, DB_SETINDEXPATH, "DB_SetIndexPath")                            \
  K8_EXPORT(25, DB_SETINDEXPATHALL, "DB_SetIndexPathAll")                      \
  K8_EXPORT(26, DB_OPENCATALOG, "DB_OpenCatalog")                              \
  K8_EXPORT(27, DB_UNLOADCATALOG, "DB_UnloadCatalog")                          \
  K8_EXPORT(28, DB_CREATEDERIVEDTABLE, "DB_CreateDerivedTable")                \
  K8_EXPORT(59, DB_DROPTABLE, "DB_DropTable")                                  \
  K8_EXPORT(88, DB_CLOSECATALOG, "DB_CloseCatalog")                            \
  /* schema listing */                                                         \
  K8_EXPORT(20, DB_WRITESCHEMATEXTFILE, "DB_WriteCatalog")                     \
  K8_EXPORT(110, DB_PRINTSCHEMATEXT, "DB_PrintSchema")                         \
  /* schema queries */                                                         \
  K8_EXPORT(50, DB_NUMCOLUMNS, "DB_NumColumns")                                \
  K8_EXPORT(57, DB_LOADLISTBOX_TABLES, "DB_LoadListBox_Tables")                \
  K8_EXPORT(58, DB_LOADLISTBOX_COLUMNS, "DB_LoadListBox_Columns")              \
  K8_EXPORT(60, DB_COLUMNNAME, "DB_ColumnName")                                \
  K8_EXPORT(61, DB_COLUMNWIDTH, "DB_ColumnWidth")                              \
  K8_EXPORT(69, DB_COLUMNTYPE, "DB_ColumnType")                                \
  K8_EXPORT(70, DB_COLUMNPOS, "DB_ColumnPos")                                  \
  K8_EXPORT(71, DB_TABLETYPE, "DB_TableType")                                  \
  K8_EXPORT(80, DB_QUALIFIEDCOLUMNNAME, "DB_QualifiedColumnName")              \
  K8_EXPORT(81, DB_K8TABLEHANDLE, "DB_K8TableHandle")                          \
  K8_EXPORT(82, DB_K8NUMCOLUMNS, "DB_K8NumColumns")                            \
  K8_EXPORT(83, DB_K8COLNAME, "DB_K8ColName")                                  \
  K8_EXPORT(84, DB_K8COLWIDTH, "DB_K8ColWidth")                                \
  K8_EXPORT(85, DB_K8QUALIFIEDCOLNAME, "DB_K8QualifiedColName")                \
  K8_EXPORT(86, DB_K8COLTYPE, "DB_K8ColType")                                  \
  K8_EXPORT(87, DB_K8COLDECIMALS, "DB_K8ColDecimals")                          \
  K8_EXPORT(89, DB_K8COLPOS, "DB_K8ColPos")                                    \
  /* table instances, cursors and row references */                            \
  K8_EXPORT(29, DB_OPENTABLE, "DB_OpenTable")                                  \
  K8_EXPORT(30, DB_OPENPHYSICALFILES, "DB_OpenPhysicalFiles")                  \
  K8_EXPORT(31, DB_CLOSEPHYSICALFILES, "DB_ClosePhysicalFiles")                \
  K8_EXPORT(32, DB_SETORDER, "DB_SetOrder")                                    \
  K8_EXPORT(40, DB_GETFIRSTROW, "DB_GetFirstRow")                              \
  K8_EXPORT(41, DB_GETNEXTROW, "DB_GetNextRow")                                \
  K8_EXPORT(44, DB_GETNUMROWS, "DB_GetNumRows")                                \
  K8_EXPORT(45, DB_GETNUMDELETIONS, "DB_GetNumDeletions")                      \
  K8_EXPORT(51, DB_CLOSETABLE, "DB_CloseTable")                                \
  K8_EXPORT(62, DB_GETREFSIZE, "DB_GetRefSize")                                \
  K8_EXPORT(63, DB_MAKEROWREF, "DB_MakeRowRef")                                \
  K8_EXPORT(64, DB_GETROWBYREF, "DB_GetRowByRef")                              \
  K8_EXPORT(65, DB_GETPREVROW, "DB_GetPrevRow")                                \
  K8_EXPORT(66, DB_GETLASTROW, "DB_GetLastRow")                                \
  /* search by condition */                                                    \
  K8_EXPORT(74, DB_GETFIRSTROWWHERE, "DB_GetFirstRowWhere")                    \
  K8_EXPORT(75, DB_GETLASTROWWHERE, "DB_GetLastRowWhere")                      \
  K8_EXPORT(76, DB_GETNEXTROWWHERE, "DB_GetNextRowWhere")                      \
  K8_EXPORT(77, DB_GETPREVROWWHERE, "DB_GetPrevRowWhere")                      \
  /* column values */                                                          \
  K8_EXPORT(42, DB_GETTEXT, "DB_GetText")                                      \
  K8_EXPORT(43, DB_GETTEXTLENGTH, "DB_GetTextLength")                          \
  K8_EXPORT(46, DB_GETINT, "DB_GetInt")                                        \
  K8_EXPORT(47, DB_GETREAL, "DB_GetReal")                                      \
  K8_EXPORT(48, DB_GETDATE, "DB_GetDate")                                      \
  K8_EXPORT(49, DB_GETFORMATTEDDATE, "DB_GetFormattedDate")                    \
  K8_EXPORT(67, DB_GETTEXT_POS, "DB_GetText_Pos")                              \
  K8_EXPORT(68, DB_GETTEXTLENGTH_POS, "DB_GetTextLength_Pos")                  \
  K8_EXPORT(114, DB_GETDEFAULT_POS, "DB_GetDefault_Pos")                       \
  K8_EXPORT(123, DB_PUTTEXT, "DB_PutText")                                     \
  K8_EXPORT(124, DB_GETLOGICAL, "DB_GetLogical")                               \
  K8_EXPORT(125, DB_PUTLOGICAL, "DB_PutLogical")                               \
  K8_EXPORT(126, DB_GETBINARY, "DB_GetBinary")                                 \
  K8_EXPORT(127, DB_PUTBINARY, "DB_PutBinary")                                 \
  K8_EXPORT(128, DB_PUTREAL, "DB_PutReal")                                     \
  K8_EXPORT(129, DB_GETBINARYLENGTH, "DB_GetBinaryLength")                     \
  K8_EXPORT(130, DB_CLEARCOLUMN, "DB_ClearColumn")                             \
  K8_EXPORT(131, DB_PUTDATE, "DB_PutDate")                                     \
  /* row changes */                                                            \
  K8_EXPORT(37, DB_ADDROW, "DB_AddRow")                                        \
  K8_EXPORT(38, DB_DELETEROW, "DB_DeleteRow")                                  \
  K8_EXPORT(39, DB_UPDATEROW, "DB_UpdateRow")                                  \
  K8_EXPORT(72, DB_UPDATEROWS, "DB_UpdateRows")                                \
  K8_EXPORT(73, DB_DELETEROWS, "DB_DeleteRows")                                \
  K8_EXPORT(120, DB_BUFFERADD, "DB_BufferAdd")                                 \
  K8_EXPORT(121, DB_BUFFERUPDATE, "DB_BufferUpdate")                           \
  K8_EXPORT(122, DB_BUFFERCLEAR, "DB_BufferClear")                             \
  /* transactions */                                                           \
  K8_EXPORT(52, DB_BEGINWORK, "DB_BeginWork")                                  \
  K8_EXPORT(53, DB_COMMITWORK, "DB_CommitWork")                                \
  K8_EXPORT(54, DB_ROLLBACKWORK, "DB_RollbackWork")                            \
  K8_EXPORT(79, DB_TRANSACTIONINPROGRESS, "DB_TransactionInProgress")          \
  /* command statements */                                                     \
  K8_EXPORT(78, DB_DO, "DB_Do")                                                \
  /* import, export and snapshots */                                           \
  K8_EXPORT(33, DB_IMPORTASCII, "DB_ImportAscii")                              \
  K8_EXPORT(34, DB_IMPORTASCIIDELIMITED, "DB_ImportAsciiDelimited")            \
  K8_EXPORT(35, DB_EXPORTASCII, "DB_ExportAscii")                              \
  K8_EXPORT(36, DB_EXPORTASCIIDELIMITED, "DB_ExportAsciiDelimited")            \
  K8_EXPORT(92, DB_IMPORTDBASE, "DB_ImportDbase")                              \
  K8_EXPORT(102, DB_CREATESNAPSHOTTABLE, "DB_CreateSnapshotTable")             \
  K8_EXPORT(103, DB_IMPORTFROM, "DB_ImportFrom")                               \
  K8_EXPORT(104, DB_IMPORTROW, "DB_ImportRow")                                 \
  K8_EXPORT(107, DB_ERASESNAPSHOTTABLE, "DB_EraseSnapshotTable")               \
  K8_EXPORT(132, DB_PACK, "DB_Pack")                                           \
  K8_EXPORT(133, DB_REINDEX, "DB_Reindex")                                     \
  /* multi-user control */                                                     \
  K8_EXPORT(150, DBNET_INIT, "DBNet_Init")                                     \
  K8_EXPORT(152, DBNET_LOCKTABLE, "DBNet_LockTable")                           \
  K8_EXPORT(154, DBNET_DELETEUSER, "DBNet_DeleteUser")                         \
  K8_EXPORT(158, DBNET_USERCANCELLED, "DBNet_UserCancelled")                   \
  K8_EXPORT(159, DBNET_READROWLOCKED, "DBNet_ReadRowLocked")                   \
  K8_EXPORT(160, DBNET_GETUSERNAME, "DBNet_GetUserName")                       \
  K8_EXPORT(1000, DBNET_READUSERS, "DBNet_ReadUsers")                          \
  K8_EXPORT(1001, DBNET_READLOCKS, "DBNet_ReadLocks")                          \
  K8_EXPORT(1002, DBNET_READTABLES, "DBNet_ReadTables")                        \
  K8_EXPORT(1003, DBNET_STARTTIMING, "DBNet_StartTiming")                      \
  K8_EXPORT(1004, DBNET_STOPTIMING, "DBNet_StopTiming")                        \
  K8_EXPORT(1005, DBNET_GETTIME, "DBNet_GetTime")                              \
  /* list boxes, combo boxes and edit controls */                              \
  K8_EXPORT(90, DB_TABLETOLISTBOX, "DB_TableToListBox")                        \
  K8_EXPORT(91, DB_DATATOLISTBOX, "DB_DataToListBox")                          \
  K8_EXPORT(93, DB_EDITATTACH, "DB_EditAttach")                                \
  K8_EXPORT(94, DB_EDITDETACH, "DB_EditDetach")                                \
  K8_EXPORT(95, DB_EDITSDETACH, "DB_EditsDetach")                              \
  K8_EXPORT(96, DB_EDITSADDTOTABLE, "DB_EditsAddToTable")                      \
  K8_EXPORT(97, DB_EDITSUPDATEROW, "DB_EditsUpdateRow")                        \
  K8_EXPORT(98, DB_EDITSFROMROW, "DB_EditsFromRow")                            \
  K8_EXPORT(99, DB_GETLBITEMLENGTH, "DB_GetLBItemLength")                      \
  K8_EXPORT(100, DB_GETLBITEM, "DB_GetLBItem")                                 \
  K8_EXPORT(101, DB_EDITSCLEAR, "DB_EditsClear")                               \
  K8_EXPORT(108, DB_COLUMNTOCOMBOBOX, "DB_ColumnToComboBox")                   \
  K8_EXPORT(109, DB_DATACOLTOCOMBOBOX, "DB_DataColToComboBox")                 \
  /* the _C variants */                                                        \
  K8_EXPORT(200, DB_DELETEROW_C, "DB_DeleteRow")                               \
  K8_EXPORT(201, DB_GETNUMROWS_C, "DB_GetNumRows")                             \
  K8_EXPORT(202, DB_GETNUMDELETIONS_C, "DB_GetNumDeletions")                   \
  K8_EXPORT(203, DB_GETINT_C, "DB_GetInt")                                     \
  K8_EXPORT(204, DB_GETTEXTLENGTH_C, "DB_GetTextLength")                       \
  K8_EXPORT(205, DB_GETTEXTLENGTH_POS_C, "DB_GetTextLength_Pos")               \
  K8_EXPORT(206, DB_GETFIRSTROW_C, "DB_GetFirstRow")                           \
  K8_EXPORT(207, DB_GETLASTROW_C, "DB_GetLastRow")                             \
  K8_EXPORT(208, DB_GETNEXTROW_C, "DB_GetNextRow")                             \
  K8_EXPORT(209, DB_GETPREVROW_C, "DB_GetPrevRow")                             \
  K8_EXPORT(210, DB_GETFIRSTROWWHERE_C, "DB_GetFirstRowWhere")                 \
  K8_EXPORT(211, DB_GETLASTROWWHERE_C, "DB_GetLastRowWhere")                   \
  K8_EXPORT(212, DB_GETNEXTROWWHERE_C, "DB_GetNextRowWhere")                   \
  K8_EXPORT(213, DB_GETPREVROWWHERE_C, "DB_GetPrevRowWhere")                   \
  K8_EXPORT(214, DB_TABLETYPE_C, "DB_TableType")                               \
  K8_EXPORT(215, DB_COLUMNPOS_C, "DB_ColumnPos")                               \
  K8_EXPORT(216, DB_COLUMNTYPE_C, "DB_ColumnType")                             \
  K8_EXPORT(217, DB_COLUMNWIDTH_C, "DB_ColumnWidth")                           \
  /* reports */                                                                \
  K8_EXPORT(301, RPT_INIT, "RPT_Init")                                         \
  K8_EXPORT(302, RPT_DESTROY, "RPT_Destroy")                                   \
  K8_EXPORT(303, RPT_CREATEGROUP, "RPT_CreateGroup")                           \
  K8_EXPORT(304, RPT_SETPAGESIZE, "RPT_SetPageSize")                           \
  K8_EXPORT(305, RPT_SETSECTIONSIZE, "RPT_SetSectionSize")                     \
  K8_EXPORT(306, RPT_SETBREAKBEFORE, "RPT_SetBreakBefore")                     \
  K8_EXPORT(307, RPT_SETBREAKAFTER, "RPT_SetBreakAfter")                       \
  K8_EXPORT(308, RPT_SETDLGTEXT, "RPT_SetDlgText")                             \
  K8_EXPORT(309, RPT_ADDLINE, "RPT_AddLine")                                   \
  K8_EXPORT(310, RPT_ADDRECT, "RPT_AddRect")                                   \
  K8_EXPORT(311, RPT_ADDCIRCLE, "RPT_AddCircle")                               \
  K8_EXPORT(312, RPT_ADDBITMAP, "RPT_AddBitmap")                               \
  K8_EXPORT(313, RPT_ADDTEXT, "RPT_AddText")                                   \
  K8_EXPORT(314, RPT_ADDDBCOL, "RPT_AddDBCol")                                 \
  K8_EXPORT(315, RPT_ADDPAGENUM, "RPT_AddPageNum")                             \
  K8_EXPORT(316, RPT_ADDDATE, "RPT_AddDate")                                   \
  K8_EXPORT(317, RPT_ADDTIME, "RPT_AddTime")                                   \
  K8_EXPORT(318, RPT_ADDSUM, "RPT_AddSum")                                     \
  K8_EXPORT(319, RPT_ADDCOUNT, "RPT_AddCount")                                 \
  K8_EXPORT(320, RPT_ADDAVG, "RPT_AddAvg")                                     \
  K8_EXPORT(321, RPT_ADDMIN, "RPT_AddMin")                                     \
  K8_EXPORT(322, RPT_ADDMAX, "RPT_AddMax")                                     \
  K8_EXPORT(323, RPT_ADDUSERFUNC, "RPT_AddUserFunc")                           \
  K8_EXPORT(324, RPT_PRINTREPORT, "RPT_PrintReport")                           \
  K8_EXPORT(325, RPT_NEXTPAGE, "RPT_NextPage")                                 \
  K8_EXPORT(351, RPT_OPENCATALOG, "RPT_OpenCatalog")                           \
  K8_EXPORT(352, RPT_CLOSECATALOG, "RPT_CloseCatalog")                         \
  K8_EXPORT(353, RPT_EXITDATABASE, "RPT_ExitDatabase")                         \
  K8_EXPORT(354, RPT_SETORDER, "RPT_SetOrder")                                 \
  K8_EXPORT(355, RPT_IMPORTSNAPSHOT, "RPT_ImportSnapshot")                     \
  K8_EXPORT(356, RPT_CREATESNAPSHOTTABLE, "RPT_CreateSnapshotTable")           \
  K8_EXPORT(357, RPT_DROPTABLE, "RPT_DropTable")                               \
  /* library exit */                                                           \
  K8_EXPORT(1006, WEP, "WEP")
