# Compiler flags shared by every target of the project.
add_library(pincut_options INTERFACE)
target_compile_options(pincut_options INTERFACE -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 warns falsely from inside libstdc++ once optimising: -Wrestrict on
  # "text" + std::string (its bug 105329), -Wstringop-overflow on vector inserts.
  target_compile_options(pincut_options INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()
if(PINCUT_WARNINGS_AS_ERRORS)
  target_compile_options(pincut_options INTERFACE -Werror)
endif()
if(PINCUT_SANITIZE)
  target_compile_options(pincut_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(pincut_options INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis misreads sanitizer instrumentation (std::function inside
    # std::regex, for one); the release build still carries the warning.
    target_compile_options(pincut_options INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Coroutines are standard in C++20; clang 14 still warns about the experimental header path.
  target_compile_options(pincut_options INTERFACE -Wno-deprecated-experimental-coroutine)
endif()
if(EMSCRIPTEN)
  # The code throws (content errors, host calls): emscripten leaves exceptions off unless asked.
  target_compile_options(pincut_options INTERFACE -fexceptions)
  target_link_options(pincut_options INTERFACE -fexceptions)
endif()
