# Helpers shared by every subsystem.

set(TOVRIN_SRC ${CMAKE_SOURCE_DIR}/src)

function(tovrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# A precompiled header that stops matching its users' flags would be passed over without a word
# and every file would parse its headers again: the build fails instead.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-Werror=invalid-pch TOVRIN_HAS_INVALID_PCH_ERROR)
if(TOVRIN_HAS_INVALID_PCH_ERROR)
  add_compile_options(-Werror=invalid-pch)
endif()

# Most of a source file's compile time is Qt's and the standard library's headers: the subsystem
# libraries build those their files use most once, as one precompiled header for the cores and one
# for the window libraries (tovrin_pch_core, tovrin_pch_ui, made with the flags and definitions
# their libraries have, so it holds for gcc and for the fuzz build's clang alike).
set(TOVRIN_PCH_CORE <QByteArray> <QDate> <QDir> <QFile> <QFileInfo> <QHash> <QImage> <QJsonArray> <QJsonObject>
  <QSet> <QString> <QStringList> <QStringView> <QUrl> <algorithm> <array> <cmath> <functional> <memory>
  <optional> <utility> <vector>)
set(TOVRIN_PCH_UI <QApplication> <QCheckBox> <QGroupBox> <QLabel> <QLineEdit> <QPainter> <QPlainTextEdit>
  <QPushButton> <QRadioButton> <QScreen> <QTimer> <QWidget>)

set(pch_anchor ${CMAKE_BINARY_DIR}/tovrin_pch.cpp)
file(WRITE ${pch_anchor} "// holds the subsystem libraries' precompiled headers\n")
add_library(tovrin_pch_core OBJECT ${pch_anchor})
target_link_libraries(tovrin_pch_core PRIVATE tovrin_shared Qt6::Core Qt6::Gui)
target_compile_definitions(tovrin_pch_core PRIVATE QT_NO_CAST_FROM_ASCII)
target_precompile_headers(tovrin_pch_core PRIVATE ${TOVRIN_PCH_CORE})
add_library(tovrin_pch_ui OBJECT ${pch_anchor})
target_link_libraries(tovrin_pch_ui PRIVATE tovrin_shared tovrin_shared_ui Qt6::Widgets)
target_precompile_headers(tovrin_pch_ui PRIVATE ${TOVRIN_PCH_CORE} ${TOVRIN_PCH_UI})
foreach(pch tovrin_pch_core tovrin_pch_ui)
  set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
  tovrin_warnings(${pch})
endforeach()

# tovrin_subsystem(<name> CORE <sources…> [UI <sources…>] [CORE_DEPS <libs…>] [UI_DEPS <libs…>])
# Makes tovrin_<name> (core: Qt Core and Gui only) and, with UI sources, tovrin_<name>_ui.
function(tovrin_subsystem name)
  cmake_parse_arguments(A "" "" "CORE;UI;CORE_DEPS;UI_DEPS" ${ARGN})
  add_library(tovrin_${name} STATIC ${A_CORE})
  target_include_directories(tovrin_${name} PUBLIC ${TOVRIN_SRC})
  target_link_libraries(tovrin_${name} PUBLIC tovrin_shared Qt6::Core Qt6::Gui ${A_CORE_DEPS})
  target_compile_definitions(tovrin_${name} PRIVATE QT_NO_CAST_FROM_ASCII)
  target_precompile_headers(tovrin_${name} REUSE_FROM tovrin_pch_core)
  tovrin_warnings(tovrin_${name})
  if(A_UI)
    add_library(tovrin_${name}_ui STATIC ${A_UI})
    target_link_libraries(tovrin_${name}_ui PUBLIC tovrin_${name} tovrin_shared_ui Qt6::Widgets ${A_UI_DEPS})
    target_precompile_headers(tovrin_${name}_ui REUSE_FROM tovrin_pch_ui)
    tovrin_warnings(tovrin_${name}_ui)
  endif()
endfunction()

set(TOVRIN_TEST_UNITY_BATCH 8 CACHE STRING "test files compiled together (0: all of an executable's)")
# The test executables of a kind share one precompiled header (GoogleTest, and the Qt and standard
# headers most test files use), made once by tovrin_test_pch_<core|ui> with the tests' own flags.
option(TOVRIN_TEST_PCH "Test executables share a precompiled header" ON)
set(TOVRIN_PCH_TEST <gtest/gtest.h> ${TOVRIN_PCH_CORE} <QBuffer> <QCoreApplication> <QElapsedTimer> <QJsonDocument>
  <QProcess> <QRegularExpression> <QTemporaryDir> <QTimer> <map>)

# Test code is compiled for speed of building: it is mostly assertion macros, and most of a test
# file's compile time is Qt's and GoogleTest's headers and their templates (-O0, no debug
# information). GCC takes a fixture in an anonymous namespace for one declared in a header; that
# warning is moot in a unity batch.
function(tovrin_test_flags target)
  target_compile_options(${target} PRIVATE -O0 -g0 -Wno-subobject-linkage)
  target_compile_definitions(${target} PRIVATE TOVRIN_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                               TOVRIN_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                               TOVRIN_TEST_TOOLS="${CMAKE_BINARY_DIR}/tests")
endfunction()

# tovrin_test_pch(<core|ui> <main library>): the precompiled header of that kind's tests.
function(tovrin_test_pch kind main)
  if(NOT TOVRIN_TEST_PCH)
    return()
  endif()
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/test_pch_${kind}.cpp)
  file(WRITE ${anchor} "// holds the tests' precompiled header\n")
  add_library(tovrin_test_pch_${kind} OBJECT ${anchor})
  target_link_libraries(tovrin_test_pch_${kind} PRIVATE ${main} GTest::gtest)
  set_target_properties(tovrin_test_pch_${kind} PROPERTIES AUTOMOC OFF)
  tovrin_test_flags(tovrin_test_pch_${kind})
  if(kind STREQUAL "ui")
    target_precompile_headers(tovrin_test_pch_${kind} PRIVATE ${TOVRIN_PCH_TEST} ${TOVRIN_PCH_UI})
  else()
    target_precompile_headers(tovrin_test_pch_${kind} PRIVATE ${TOVRIN_PCH_TEST})
  endif()
endfunction()

# tovrin_add_test(<name> LABEL <core|gui|e2e> SOURCES <sources…> LIBS <libs…> [TIMEOUT <s>] [SHARDS <n>])
# One test executable with the shared test main on the offscreen platform: core tests get the
# main without Widgets (tovrin_test_main_core), window and end-to-end tests the one with them.
function(tovrin_add_test name)
  cmake_parse_arguments(A "" "LABEL;TIMEOUT;SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  if(A_LABEL STREQUAL "core")
    set(main tovrin_test_main_core)
  else()
    set(main tovrin_test_main_ui)
  endif()
  target_link_libraries(${name} PRIVATE ${main} ${A_LIBS} GTest::gtest GTest::gmock)
  tovrin_test_flags(${name})
  # The files of an executable are compiled together in batches (unity build): helpers of a test
  # file's anonymous namespace need names of their own within its executable. Test files declare
  # no Qt objects (those of tests/support are built there): no moc step.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TOVRIN_TEST_UNITY_BATCH}
    AUTOMOC OFF)
  if(TOVRIN_TEST_PCH)
    if(A_LABEL STREQUAL "core")
      target_precompile_headers(${name} REUSE_FROM tovrin_test_pch_core)
    else()
      target_precompile_headers(${name} REUSE_FROM tovrin_test_pch_ui)
    endif()
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;LANG=C.UTF-8;TOVRIN_HOST_MAP=")
  if(NOT A_SHARDS OR A_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABEL}" TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env}")
    return()
  endif()
  # A long executable runs as SHARDS entries (name_part1…), each a share of its tests by
  # GoogleTest's sharding, so that ctest spreads it over the cores and no entry nears its limit.
  math(EXPR last "${A_SHARDS} - 1")
  foreach(i RANGE ${last})
    math(EXPR part "${i} + 1")
    add_test(NAME ${name}_part${part} COMMAND ${name})
    set_tests_properties(${name}_part${part} PROPERTIES LABELS "${A_LABEL}" TIMEOUT ${A_TIMEOUT}
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()
