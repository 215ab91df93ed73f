# The host side of the phone build, as Java stand-ins for tests that run on a
# desktop JVM: the player class (named by PINCUT_JAVA_PLAYER_CLASS), a host
# activity that records its calls, the vibration plugin and a probe class.
# Included by every test folder that needs the jar; defines it once.
include_guard(GLOBAL)
include(UseJava)

set(_standins_src ${CMAKE_CURRENT_LIST_DIR})
set(_standins_gen ${PROJECT_BINARY_DIR}/java-standins)

if(PINCUT_JAVA_PLAYER_CLASS MATCHES "^(.+)\\.([^.]+)$")
  set(PINCUT_PLAYER_PACKAGE ${CMAKE_MATCH_1})
  set(PINCUT_PLAYER_NAME ${CMAKE_MATCH_2})
  set(PINCUT_PLAYER_PACKAGE_LINE "package ${PINCUT_PLAYER_PACKAGE};")
  string(REPLACE "." "/" _player_dir ${PINCUT_PLAYER_PACKAGE})
else()
  message(FATAL_ERROR "PINCUT_JAVA_PLAYER_CLASS must name a class in a package, not '${PINCUT_JAVA_PLAYER_CLASS}'")
endif()

configure_file(${_standins_src}/GamePlayer.java.in ${_standins_gen}/${_player_dir}/${PINCUT_PLAYER_NAME}.java @ONLY)
configure_file(${_standins_src}/com/pincut/test/HostActivity.java.in
  ${_standins_gen}/com/pincut/test/HostActivity.java @ONLY)

add_jar(pincut_host_standins
  SOURCES
    ${_standins_gen}/${_player_dir}/${PINCUT_PLAYER_NAME}.java
    ${_standins_gen}/com/pincut/test/HostActivity.java
    ${_standins_src}/com/pincut/test/Calls.java
    ${_standins_src}/com/pincut/test/HostVibrator.java
    ${_standins_src}/com/pincut/test/Probe.java
    ${_standins_src}/com/game/util/VelaAndroidVibrator.java
  OUTPUT_DIR ${PROJECT_BINARY_DIR}/java)

# The JVM every jvm-labelled test program starts once (JvmEnvironment.h).
function(pincut_jvm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  pincut_test(${name} SOURCES ${ARG_SOURCES} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/JvmEnvironment.cpp LIBS ${ARG_LIBS} JNI::JVM LABELS jvm)
  get_target_property(jar pincut_host_standins JAR_FILE)
  target_compile_definitions(${name} PRIVATE PINCUT_HOST_JAR="${jar}")
  add_dependencies(${name} pincut_host_standins)
endfunction()

# The player class alone, for a host whose build lacks the vibration plugin.
add_jar(pincut_host_player_only
  SOURCES ${_standins_gen}/${_player_dir}/${PINCUT_PLAYER_NAME}.java
  OUTPUT_DIR ${PROJECT_BINARY_DIR}/java)
