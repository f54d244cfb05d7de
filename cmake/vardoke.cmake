# Warnings come from one interface target, never from global flags.
add_library(vardoke_warnings INTERFACE)
target_compile_options(vardoke_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic>)
if(VARDOKE_WERROR)
  target_compile_options(vardoke_warnings INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()

# The standard library checks its own preconditions (indices, empty containers) in both test trees.
if(VARDOKE_SANITIZE OR VARDOKE_STDLIB_ASSERTIONS)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(VARDOKE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(VARDOKE_FUZZ)
  # The sanitizers everywhere; libFuzzer's coverage only in the readers of outside input (see
  # tests/fuzz), so that the tests built in the same tree run at sanitizer speed.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzzers)
endif()

# vardoke_add_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Makes the static library vardoke_<name> with src/ as its include root.
function(vardoke_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(vardoke_${name} STATIC ${ARG_SOURCES})
  target_include_directories(vardoke_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vardoke_${name} PUBLIC ${ARG_DEPS} PRIVATE vardoke_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# vardoke_add_test(<name> SOURCES ... [DEPS ...])
# Makes the test program test_<name> in build/bin and registers its cases with ctest.
function(vardoke_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} vardoke_warnings GTest::gtest GTest::gtest_main Threads::Threads)
  # Fixtures beside the tests are found from the source folder, wherever the test runs.
  target_compile_definitions(test_${name} PRIVATE VARDOKE_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Tests never show the first-run screens, whether or not a terminal is attached.
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    # No test may hang a run: each case gets five minutes at most (the slowest take about one).
    PROPERTIES ENVIRONMENT "VARDOKE_NO_GUI=1" TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
endfunction()

# vardoke_add_fuzzer(<name> SOURCES ... [DEPS ...])
function(vardoke_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  add_dependencies(fuzzers fuzz_${name})
  set_property(GLOBAL APPEND PROPERTY VARDOKE_FUZZERS fuzz_${name})
endfunction()
