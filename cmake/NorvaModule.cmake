# norva_module(<Name> [DEPS <module>...] [LIBS <lib>...] [TEST_LIBS <lib>...] [BENCH_LIBS <lib>...])
#
# One library per module: sources from Private/ (recursively), headers from
# Public/ for dependants and Private/ for itself. Tests from Tests/*.cpp make
# one GoogleTest program, <Name>Tests, registered with CTest. Benchmarks from
# Benchmarks/*.cpp make <Name>Benchmarks when benchmarks are on; BENCH_LIBS
# are libraries only they link (references measured beside our code).
function(norva_module NAME)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;TEST_LIBS;BENCH_LIBS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/Private/*.cpp")
  add_library(${NAME} STATIC ${_sources})
  target_include_directories(${NAME}
    PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/Public"
    PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Private")
  target_link_libraries(${NAME} PUBLIC ${ARG_DEPS} ${ARG_LIBS})

  if(NORVA_TESTS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/Tests")
    file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Tests/*.cpp")
    if(_tests)
      add_executable(${NAME}Tests ${_tests})
      target_include_directories(${NAME}Tests PRIVATE
        "${CMAKE_CURRENT_SOURCE_DIR}/Private" "${CMAKE_CURRENT_SOURCE_DIR}/Tests")
      # Whole-archive so that static registrations (classes, console
      # variables, tags) in the module's objects reach the test program.
      target_link_libraries(${NAME}Tests PRIVATE
        "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>" ${ARG_TEST_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
      add_test(NAME ${NAME}Tests COMMAND ${NAME}Tests)
      set_tests_properties(${NAME}Tests PROPERTIES
        ENVIRONMENT "NORVA_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    endif()
  endif()

  if(NORVA_BENCHMARKS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/Benchmarks")
    file(GLOB _benches CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Benchmarks/*.cpp")
    if(_benches)
      add_executable(${NAME}Benchmarks ${_benches})
      target_link_libraries(${NAME}Benchmarks PRIVATE
        "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>" ${ARG_BENCH_LIBS} benchmark::benchmark_main)
    endif()
  endif()
endfunction()
