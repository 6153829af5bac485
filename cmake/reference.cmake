# The HTML reference of the public headers and the docs pages, made by Doxygen as part of the
# build when Doxygen is installed (the build does not need it).
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  set(DOXYGEN_PROJECT_NAME "K8DBN200")
  set(DOXYGEN_PROJECT_BRIEF "relational database engine on dBase files")
  set(DOXYGEN_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/reference)
  set(DOXYGEN_GENERATE_LATEX NO)
  set(DOXYGEN_OPTIMIZE_OUTPUT_FOR_C YES)
  set(DOXYGEN_EXTRACT_ALL YES)
  set(DOXYGEN_ENABLE_PREPROCESSING YES)
  set(DOXYGEN_PREDEFINED "K8_API=")
  set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${CMAKE_SOURCE_DIR}/docs/getting-started.md)
  set(DOXYGEN_QUIET YES)
  set(DOXYGEN_WARN_IF_UNDOCUMENTED NO)
  doxygen_add_docs(k8db_reference
    ${CMAKE_SOURCE_DIR}/engine/include/K8DBN200.h
    ${CMAKE_SOURCE_DIR}/engine/include/K8DBN200_constants.h
    ${CMAKE_SOURCE_DIR}/engine/include/k8db.hpp
    ${CMAKE_SOURCE_DIR}/docs/getting-started.md ${CMAKE_SOURCE_DIR}/docs/column-lists.md
    ${CMAKE_SOURCE_DIR}/docs/conditions.md ${CMAKE_SOURCE_DIR}/docs/relational-expressions.md
    ${CMAKE_SOURCE_DIR}/docs/values.md ${CMAKE_SOURCE_DIR}/docs/statements.md
    ${CMAKE_SOURCE_DIR}/docs/dates.md
    ALL COMMENT "HTML reference")
  install(DIRECTORY ${CMAKE_BINARY_DIR}/reference/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/reference)
endif()
