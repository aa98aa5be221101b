# The headers most of our sources take (the standard library, JSON, glm, the engine's core;
# gtest and gmock for the tests) are parsed once per set of targets that compile with the same
# flags, instead of once per batch. Each set's first target makes the header set; the others
# take it with REUSE_FROM.
# By default only the batch build uses it: the file-by-file build keeps showing a source that
# misses an include of its own.
set(TINTOSS_PCH AUTO CACHE STRING "precompiled library headers: ON, OFF, or AUTO (with TINTOSS_UNITY)")
set_property(CACHE TINTOSS_PCH PROPERTY STRINGS AUTO ON OFF)
if(TINTOSS_PCH STREQUAL "AUTO")
  set(TINTOSS_USE_PCH ${TINTOSS_UNITY})
else()
  set(TINTOSS_USE_PCH ${TINTOSS_PCH})
endif()

set(TINTOSS_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <filesystem>
  <fstream> <functional> <limits> <map> <memory> <optional> <set> <sstream> <stdexcept> <string>
  <string_view> <utility> <vector>
  <glm/geometric.hpp> <glm/gtc/quaternion.hpp> <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp>
  <nlohmann/json.hpp>
  # The engine headers nearly every source takes; they change seldom, and each batch spent
  # seconds on them.
  [["engine/log/log.h"]] [["engine/object/component.h"]] [["engine/object/game_object.h"]]
  [["engine/object/reflector.h"]] [["engine/object/world.h"]] [["engine/prefs/prefs.h"]]
  [["engine/runtime/engine.h"]] [["engine/ui/text.h"]])
set(TINTOSS_TEST_PCH_HEADERS ${TINTOSS_PCH_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)

# tintoss_precompiled(<target> HEADERS <header>...) makes the header set for <target>;
# tintoss_precompiled(<target> FROM <maker>) takes <maker>'s, which needs the same flags.
function(tintoss_precompiled target)
  cmake_parse_arguments(ARG "" "FROM" "HEADERS" ${ARGN})
  if(NOT TINTOSS_USE_PCH)
    return()
  endif()
  if(ARG_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  endif()
endfunction()

# ccache caches the making of a precompiled header only with this sloppiness, and a GCC source
# that takes one, when it has to preprocess it, only with -fpch-preprocess. The build gives both,
# whatever the user's ccache configuration says.
if(TINTOSS_USE_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} --get-config sloppiness
    OUTPUT_VARIABLE tintoss_sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(tintoss_sloppiness)
    string(APPEND tintoss_sloppiness ",")
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    "CCACHE_SLOPPINESS=${tintoss_sloppiness}pch_defines,time_macros" ${CMAKE_CXX_COMPILER_LAUNCHER})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()
