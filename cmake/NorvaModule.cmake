# norva_module(<Name> [PUBLIC_DEPS <module>...] [DEPS <module>...]
#              [PUBLIC_LIBS <lib>...] [LIBS <lib>...] [TEST_LIBS <lib>...]
#              [BENCH_LIBS <lib>...] [TESTING] [FUZZ_SOURCES <file>...])
#
# One library per module: sources from Private/ (recursively), headers from
# Public/ for dependants and Private/ for itself. Each module names exactly
# the modules whose headers it includes: PUBLIC_DEPS where its Public headers
# include them (dependants see them too), DEPS where only its own sources do.
# LIBS and PUBLIC_LIBS follow the same rule for outside libraries.
#
# Internal/ holds headers that the module's sources share with the
# test-support library alone (test-only facts and counters): the target
# <Name>Internal carries them, and only TestSupport links it.
#
# Tests from Tests/**/*.cpp make one GoogleTest program, <Name>Tests, registered
# with CTest and linked with the test-support library. Benchmarks from
# Benchmarks/*.cpp make <Name>Benchmarks when benchmarks are on; BENCH_LIBS
# are libraries only they link (references measured beside our code). A TESTING
# module (the test-support library) is built only for tests, benchmarks and
# fuzz targets.
#
# Each Fuzz/<Target>.cpp is one fuzz target (LLVMFuzzerTestOneInput) with its
# seed corpus in Fuzz/Corpus/<Target>/. With NORVA_FUZZ it becomes a libFuzzer
# program <Target> (clang); with NORVA_TESTS the CTest test <Target>Replay runs
# the seed corpus through the target, in the module's one replay program
# <Name>FuzzReplay. FUZZ_SOURCES (relative to the module, e.g. test types from
# Tests/) are linked into both, and so is the test-support library.
#
# The header tool reads every header and writes <Stem>.generated.h and
# <Stem>.gen.cpp into the build tree; the generated sources are compiled into
# the library (or the test or benchmark program, with the module name
# <Name>Tests / <Name>Benchmarks). Each header has its own rule, so only a
# changed header is read again.

# Appends to OUT_SOURCES the generated files of the headers under DIRS.
function(_norva_reflect MODULE_NAME OUT_DIR OUT_SOURCES)
  set(_generated)
  set(_all_headers)
  file(MAKE_DIRECTORY "${OUT_DIR}")
  foreach(_dir IN LISTS ARGN)
    file(GLOB_RECURSE _headers CONFIGURE_DEPENDS "${_dir}/*.h")
    list(APPEND _all_headers ${_headers})
  endforeach()
  # Generated names are flat, as the engine's are: of two headers with one
  # name (a forwarding header beside the one it forwards to), only one may
  # hold reflected types, and that one is read.
  set(_stems)
  foreach(_header IN LISTS _all_headers)
    get_filename_component(_stem "${_header}" NAME_WE)
    if(DEFINED _header_of_${_stem})
      file(STRINGS "${_header}" _marked REGEX "GENERATED_BODY|UENUM")
      file(STRINGS "${_header_of_${_stem}}" _marked_before REGEX "GENERATED_BODY|UENUM")
      if(_marked AND _marked_before)
        message(FATAL_ERROR "${_header} and ${_header_of_${_stem}} both hold reflected types: rename one")
      elseif(_marked)
        set(_header_of_${_stem} "${_header}")
      endif()
    else()
      set(_header_of_${_stem} "${_header}")
      list(APPEND _stems ${_stem})
    endif()
  endforeach()
  foreach(_stem IN LISTS _stems)
    set(_header "${_header_of_${_stem}}")
    set(_outputs "${OUT_DIR}/${_stem}.generated.h" "${OUT_DIR}/${_stem}.gen.cpp")
    add_custom_command(OUTPUT ${_outputs}
      COMMAND NorvaHeaderTool --module ${MODULE_NAME} --output "${OUT_DIR}" "${_header}"
      DEPENDS "${_header}" NorvaHeaderTool
      COMMENT "Reading the reflection markers of ${_stem}.h"
      VERBATIM)
    list(APPEND _generated ${_outputs})
  endforeach()
  set(${OUT_SOURCES} ${_generated} PARENT_SCOPE)
endfunction()

# A test or benchmark program of the module: its sources, the registration of
# the headers in its folder, and the module's private headers.
function(_norva_reflected_program TARGET FOLDER)
  _norva_reflect(${TARGET} "${CMAKE_CURRENT_BINARY_DIR}/Generated${FOLDER}" _generated
    "${CMAKE_CURRENT_SOURCE_DIR}/${FOLDER}")
  add_executable(${TARGET} ${ARGN} ${_generated})
  target_include_directories(${TARGET} PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/Private" "${CMAKE_CURRENT_SOURCE_DIR}/${FOLDER}"
    "${CMAKE_CURRENT_BINARY_DIR}/Generated${FOLDER}")
endfunction()

function(norva_module NAME)
  cmake_parse_arguments(ARG "TESTING" "" "DEPS;PUBLIC_DEPS;LIBS;PUBLIC_LIBS;TEST_LIBS;BENCH_LIBS;FUZZ_SOURCES" ${ARGN})
  if(ARG_TESTING AND NOT (NORVA_TESTS OR NORVA_BENCHMARKS OR NORVA_FUZZ))
    return()
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/Private/*.cpp")
  _norva_reflect(${NAME} "${CMAKE_CURRENT_BINARY_DIR}/Generated" _generated
    "${CMAKE_CURRENT_SOURCE_DIR}/Public" "${CMAKE_CURRENT_SOURCE_DIR}/Private")
  add_library(${NAME} STATIC ${_sources} ${_generated})
  target_include_directories(${NAME}
    PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/Public" "${CMAKE_CURRENT_BINARY_DIR}/Generated"
    PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Private")
  target_link_libraries(${NAME}
    PUBLIC ${ARG_PUBLIC_DEPS} ${ARG_PUBLIC_LIBS}
    PRIVATE ${ARG_DEPS} ${ARG_LIBS})
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/Internal")
    target_include_directories(${NAME} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Internal")
    add_library(${NAME}Internal INTERFACE)
    target_include_directories(${NAME}Internal INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/Internal")
    target_link_libraries(${NAME}Internal INTERFACE ${NAME})
  endif()

  # The test-support library's own tests need no second copy of it.
  set(_support TestSupport)
  if(NAME STREQUAL "TestSupport")
    set(_support)
  endif()

  if(NORVA_TESTS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/Tests")
    file(GLOB_RECURSE _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Tests/*.cpp")
    if(_tests)
      _norva_reflected_program(${NAME}Tests Tests ${_tests})
      # The module's objects go in whole, so that static registrations
      # (classes, console variables, tags) reach the test program; its archive
      # then adds nothing where the test-support library links it again. They
      # follow the test objects, as a whole archive did (static start-up order).
      # The tests reach into Private/, so they see the module's private modules.
      target_link_libraries(${NAME}Tests PRIVATE
        $<TARGET_OBJECTS:${NAME}> ${NAME} ${ARG_DEPS} ${_support} ${ARG_TEST_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
      # Shuffled with a fresh seed each run (the program prints it), so that a
      # test leaning on another's leftovers fails where it was written;
      # --gtest_random_seed=<seed> replays an order.
      add_test(NAME ${NAME}Tests COMMAND ${NAME}Tests --gtest_shuffle)
      set_tests_properties(${NAME}Tests PROPERTIES
        ENVIRONMENT "NORVA_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    endif()
  endif()

  if(NORVA_BENCHMARKS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/Benchmarks")
    file(GLOB _benches CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Benchmarks/*.cpp")
    if(_benches)
      _norva_reflected_program(${NAME}Benchmarks Benchmarks ${_benches})
      target_link_libraries(${NAME}Benchmarks PRIVATE $<TARGET_OBJECTS:${NAME}> ${NAME} ${ARG_DEPS} ${_support} ${ARG_BENCH_LIBS} benchmark::benchmark_main)
    endif()
  endif()

  if((NORVA_FUZZ OR NORVA_TESTS) AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/Fuzz")
    file(GLOB _fuzzers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Fuzz/*.cpp")
    list(TRANSFORM ARG_FUZZ_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    set(_replayed)
    foreach(_fuzzer IN LISTS _fuzzers)
      get_filename_component(_target "${_fuzzer}" NAME_WE)
      set(_corpus "${CMAKE_CURRENT_SOURCE_DIR}/Fuzz/Corpus/${_target}")
      if(NORVA_FUZZ)
        norva_fuzz_program(${_target} ${NAME} "${_fuzzer}" "${ARG_FUZZ_SOURCES}" "${ARG_DEPS};${_support}")
        target_link_options(${_target} PRIVATE -fsanitize=fuzzer)
        set_property(GLOBAL APPEND PROPERTY NORVA_FUZZ_TARGETS ${_target})
        set_property(GLOBAL APPEND PROPERTY NORVA_FUZZ_MANIFEST "${_target} $<TARGET_FILE:${_target}> ${_corpus}")
      endif()
      if(NORVA_TESTS)
        list(APPEND _replayed "${_fuzzer}")
        add_test(NAME ${_target}Replay COMMAND ${NAME}FuzzReplay ${_target} "${_corpus}")
      endif()
    endforeach()
    if(_replayed)
      _norva_fuzz_replay_program(${NAME} "${_replayed}" "${ARG_FUZZ_SOURCES}" "${ARG_DEPS};${_support}")
    endif()
  endif()
endfunction()

# The test tree's replay of a module's seed corpora: one program for all the
# module's fuzz targets (each target a link of the module's objects whole
# would cost the test build a link per target). Each target's source is
# compiled through a wrapper that renames its entry point; the program's
# first argument names the target to run.
function(_norva_fuzz_replay_program MODULE FUZZERS EXTRA_SOURCES DEPS)
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/FuzzReplay")
  set(_wrappers)
  set(_declarations)
  set(_entries)
  foreach(_fuzzer IN LISTS FUZZERS)
    get_filename_component(_target "${_fuzzer}" NAME_WE)
    set(_wrapper "${_dir}/${_target}.cpp")
    # A relative path, so that the wrapper is the same text in every checkout (ccache shares it).
    file(RELATIVE_PATH _included "${_dir}" "${_fuzzer}")
    file(CONFIGURE OUTPUT "${_wrapper}" CONTENT
      "#define LLVMFuzzerTestOneInput NorvaFuzzReplay_${_target}\n#include \"${_included}\"\n" @ONLY)
    list(APPEND _wrappers "${_wrapper}")
    string(APPEND _declarations "extern \"C\" int NorvaFuzzReplay_${_target}(const uint8_t* Data, size_t Size);\n")
    string(APPEND _entries "\t{\"${_target}\", &NorvaFuzzReplay_${_target}},\n")
  endforeach()
  set(_table "${_dir}/FuzzReplayTargets.cpp")
  file(CONFIGURE OUTPUT "${_table}" CONTENT
    "#include \"FuzzReplayTargets.h\"\n\n${_declarations}\nconst FNorvaFuzzReplayTarget GNorvaFuzzReplayTargets[] = {\n${_entries}\t{nullptr, nullptr},\n};\n" @ONLY)
  norva_fuzz_program(${MODULE}FuzzReplay ${MODULE} "${_table}"
    "${_wrappers};${EXTRA_SOURCES};${PROJECT_SOURCE_DIR}/cmake/Fuzz/FuzzReplayMain.cpp" "${DEPS}")
endfunction()

# One program of a fuzz target: the target's source, the module's objects
# whole (for their static registrations, as in the test programs), the
# module's own dependencies (targets reach into Private/), the test-support
# library and the shared fuzz helpers.
function(norva_fuzz_program TARGET MODULE SOURCE EXTRA_SOURCES DEPS)
  # Test types compiled in bring their headers' registration (as in the test program).
  set(_generated)
  if(EXTRA_SOURCES MATCHES "/Tests/")
    _norva_reflect(${MODULE}Tests "${CMAKE_CURRENT_BINARY_DIR}/Generated${TARGET}" _generated
      "${CMAKE_CURRENT_SOURCE_DIR}/Tests")
  endif()
  add_executable(${TARGET} "${SOURCE}" ${EXTRA_SOURCES} ${_generated})
  target_include_directories(${TARGET} PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/Private" "${CMAKE_CURRENT_SOURCE_DIR}/Tests" "${PROJECT_SOURCE_DIR}/cmake/Fuzz"
    "${CMAKE_CURRENT_BINARY_DIR}/Generated${TARGET}")
  target_link_libraries(${TARGET} PRIVATE $<TARGET_OBJECTS:${MODULE}> ${MODULE} ${DEPS} Threads::Threads)
endfunction()
