# One interface target carries the warnings, the Qt defines and the sanitizers for every target.
add_library(veridan_flags INTERFACE)
target_compile_options(veridan_flags INTERFACE
  -Wall -Wextra -pedantic -Wold-style-cast -Wnon-virtual-dtor -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-fcoroutines>
  $<$<BOOL:${VERIDAN_WERROR}>:-Werror>)
# GCC 12's optimiser reports uninitialised reads inside std::optional and std::variant that
# cannot happen; its unoptimised Debug build and Clang report no such thing.
target_compile_options(veridan_flags INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-maybe-uninitialized>)
# GCC (checked with 12) miscompiles coroutines at -O2 and above: assigning an awaited
# aggregate to a variable that already exists (`x = co_await f();`) destroys a temporary
# it never built. Its optimised builds stay at -O1, which compiles them right.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
    if(CMAKE_CXX_FLAGS_${config} MATCHES "-O[23s]")
      target_compile_options(veridan_flags INTERFACE $<$<CONFIG:${config}>:-O1>)
    endif()
  endforeach()
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # The precompiled headers carry no timestamp, so ccache can reuse what includes them.
  target_compile_options(veridan_flags INTERFACE -Xclang -fno-pch-timestamp)
endif()
target_compile_definitions(veridan_flags INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_FOREACH
  QT_NO_CONTEXTLESS_CONNECT QT_USE_QSTRINGBUILDER
  $<$<CONFIG:Debug>:QT_FORCE_ASSERTS _GLIBCXX_ASSERTIONS>)
# Line tables only: sanitizer reports keep their files, lines and functions, while
# compiles and links write a fraction of the debug information (the CI build).
option(VERIDAN_LINE_TABLES_ONLY "Emit only line tables as debug information" OFF)
if(VERIDAN_LINE_TABLES_ONLY)
  string(REGEX REPLACE "(^| )-g( |$)" " " CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  target_compile_options(veridan_flags INTERFACE $<$<CONFIG:Debug>:-g1>)
endif()

# Each library compiles as a few unity sources; file-local names must then be unique
# within a library (an anonymous namespace is shared by the files of one batch).
option(VERIDAN_UNITY_BUILD "Compile the libraries as unity batches" ON)
if(VERIDAN_UNITY_BUILD)
  # A file's anonymous-namespace types reached from its own classes are fine when the
  # file is included into a batch; GCC would take the batch's files for headers.
  target_compile_options(veridan_flags INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

# A faster linker where Debian provides one: mold, else lld.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=mold" VERIDAN_HAVE_MOLD)
check_linker_flag(CXX "-fuse-ld=lld" VERIDAN_HAVE_LLD)
if(VERIDAN_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(VERIDAN_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(VERIDAN_SANITIZE)
  target_compile_options(veridan_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(veridan_flags INTERFACE -fsanitize=address,undefined)
endif()

# Shared project libraries for the test build: some thirty test and bench executables then
# link a few megabytes each instead of a copy of the whole application (gigabytes on disk
# and most of the link time). The release build keeps static libraries.
option(VERIDAN_SHARED_LIBS "Build the project's libraries as shared libraries" OFF)
if(VERIDAN_SHARED_LIBS)
  set(VERIDAN_LIBRARY_KIND SHARED)
else()
  set(VERIDAN_LIBRARY_KIND STATIC)
endif()

# moc's output for a header compiles in the unity batch of the header's own source, where
# the header and everything it includes are already parsed, instead of in AUTOMOC's one unit
# per target that parses every header of the library again. Headers without a source of the
# same name, and a header that declares Q_OBJECT only after the last configure, stay with
# AUTOMOC.
function(veridan_moc_beside_sources target)
  set(ordered)
  foreach(src IN LISTS ARGN)
    list(APPEND ordered "${src}")
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    string(REGEX REPLACE "\\.cpp$" ".h" header "${src}")
    if(NOT EXISTS "${header}")
      continue()
    endif()
    file(STRINGS "${header}" meta REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
    if(meta)
      qt_wrap_cpp(moc_source "${header}" TARGET ${target} OPTIONS --no-notes)
      set_source_files_properties("${header}" PROPERTIES SKIP_AUTOMOC ON)
      list(APPEND ordered ${moc_source})
      set(moc_source)
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${ordered})
  # AUTOMOC must not scan the unity batches: they include moc's output by name, which it
  # would take for a request of its own.
  list(LENGTH ordered count)
  foreach(batch RANGE ${count})
    set_source_files_properties(
      "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/Unity/unity_${batch}_cxx.cxx"
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOMOC ON)
  endforeach()
endfunction()

# A library of the project: every .cpp below the given folders, Qt headers precompiled.
function(veridan_add_library name)
  cmake_parse_arguments(ARG "NO_UNITY" "" "DIRS;LIBS;PCH" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} ${VERIDAN_LIBRARY_KIND} ${sources})
  # Unity batches: the headers and templates a folder shares are compiled once per batch.
  if(NOT ARG_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${VERIDAN_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 12)
    if(VERIDAN_UNITY_BUILD)
      veridan_moc_beside_sources(${name} ${sources})
    endif()
  endif()
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC veridan_flags ${ARG_LIBS})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# Precompiled headers: a curated set of what most files use, not whole Qt modules
# (a module header makes a 300 MB header that slows every compile).
set(VERIDAN_PCH_CORE
  <QByteArray> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList> <QMap> <QObject>
  <QPointer> <QString> <QStringList> <QVariant> <QDateTime> <QUrl> <QTimer>
  <functional> <memory> <optional> <vector> <qcoro/qcorotask.h>)
set(VERIDAN_PCH_GUI ${VERIDAN_PCH_CORE} <QColor> <QFont> <QImage> <QPainter>)
set(VERIDAN_PCH_WIDGETS ${VERIDAN_PCH_GUI}
  <QWidget> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QBoxLayout> <QDialog> <QFrame> <QTableView>
  <QAbstractTableModel> <QHeaderView> <QMessageBox>)
