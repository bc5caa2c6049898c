# Fuzz targets (fuzz/*_fuzz.cpp). The test build links them all into fh_tests, where a
# test replays each seed corpus; a build with FH_FUZZ (`make fuzz`, clang) makes each
# one a libFuzzer program, fuzz_NAME.
file(GLOB FH_FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
if(FH_FUZZ)
  # The code the targets drive gets libFuzzer's coverage; the rest of the game is only
  # sanitized (clang 14 fails on coroutines with coverage).
  set_source_files_properties(${FH_FUZZ_TARGETS}
    src/garden/garden_layout.cpp src/shell/csv_reader.cpp src/core/bignumber.cpp src/core/prefs_values.cpp
    src/platform/scenario.cpp src/platform/scene_loader.cpp src/platform/scene.cpp src/platform/fields.cpp
    src/platform/registry.cpp src/platform/object.cpp src/platform/resources.cpp
    PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
  foreach(source ${FH_FUZZ_TARGETS})
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${stem})
    add_executable(fuzz_${name} ${source} ${CMAKE_SOURCE_DIR}/fuzz/registry.cpp)
    target_compile_definitions(fuzz_${name} PRIVATE FH_LIBFUZZER)
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
    target_link_libraries(fuzz_${name} PRIVATE fh_game fh_engine)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
elseif(FH_BUILD_TESTS)
  target_sources(fh_tests PRIVATE ${FH_FUZZ_TARGETS} ${CMAKE_SOURCE_DIR}/fuzz/registry.cpp)
  target_include_directories(fh_tests PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  target_compile_definitions(fh_tests PRIVATE FH_FUZZ_CORPUS="${CMAKE_SOURCE_DIR}/fuzz/corpus")
endif()
