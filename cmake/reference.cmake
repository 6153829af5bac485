# The HTML reference of the public headers and the docs pages, made by Doxygen as part of the
# build (scripts/bootstrap installs it). Every export must have its own comment: an undocumented
# one, or any other Doxygen warning, fails the build. The XML output is what
# tests/reference reads to check that.
option(K8_REFERENCE "Build the HTML reference with Doxygen" ON)
if(NOT K8_REFERENCE)
  return()
endif()
find_package(Doxygen)
if(NOT DOXYGEN_FOUND)
  message(WARNING "Doxygen not found: no HTML reference (scripts/bootstrap installs it; "
                  "-DK8_REFERENCE=OFF silences this)")
  return()
endif()

set(K8_REFERENCE_DIR ${CMAKE_BINARY_DIR}/reference)
set(DOXYGEN_PROJECT_NAME "K8DBN200")
set(DOXYGEN_PROJECT_BRIEF "relational database engine on dBase files")
set(DOXYGEN_OUTPUT_DIRECTORY ${K8_REFERENCE_DIR})
set(DOXYGEN_GENERATE_LATEX NO)
set(DOXYGEN_GENERATE_XML YES)
set(DOXYGEN_HAVE_DOT NO)
set(DOXYGEN_OPTIMIZE_OUTPUT_FOR_C YES)
set(DOXYGEN_EXTRACT_ALL NO)
set(DOXYGEN_FULL_PATH_NAMES NO)
set(DOXYGEN_SORT_MEMBER_DOCS NO)
set(DOXYGEN_ENABLE_PREPROCESSING YES)
set(DOXYGEN_MACRO_EXPANSION YES)
set(DOXYGEN_EXPAND_ONLY_PREDEF YES)
set(DOXYGEN_PREDEFINED "K8_API=")
set(DOXYGEN_EXPAND_AS_DEFINED "K8_RPT_AGGREGATE_ARGS")
set(DOXYGEN_EXCLUDE_SYMBOLS "k8db::detail")
set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${CMAKE_SOURCE_DIR}/docs/getting-started.md)
set(DOXYGEN_QUIET YES)
set(DOXYGEN_WARN_IF_UNDOCUMENTED YES)
set(DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)
doxygen_add_docs(k8db_reference
  ${CMAKE_SOURCE_DIR}/engine/include/K8DBN200.h
  ${CMAKE_SOURCE_DIR}/engine/include/K8DBN200_constants.h
  ${CMAKE_SOURCE_DIR}/engine/include/k8db.hpp
  ${CMAKE_SOURCE_DIR}/docs/getting-started.md ${CMAKE_SOURCE_DIR}/docs/column-lists.md
  ${CMAKE_SOURCE_DIR}/docs/conditions.md ${CMAKE_SOURCE_DIR}/docs/relational-expressions.md
  ${CMAKE_SOURCE_DIR}/docs/values.md ${CMAKE_SOURCE_DIR}/docs/statements.md
  ${CMAKE_SOURCE_DIR}/docs/dates.md
  ALL USE_STAMP_FILE COMMENT "HTML reference")
install(DIRECTORY ${K8_REFERENCE_DIR}/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/reference)
