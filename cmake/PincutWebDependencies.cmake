# The browser build's libraries, under the same target names the native build
# finds on the system. Bullet and SQLite are compiled from Debian's source
# packages (scripts/web unpacks them into PINCUT_WEB_SOURCES); the header-only
# libraries come from the system's headers through a folder of links, because
# the whole of /usr/include would shadow emscripten's own C library.
set(PINCUT_WEB_SOURCES "" CACHE PATH "Bullet and SQLite sources for the browser build (scripts/web)")
set(PINCUT_HOST_BAKED_DIR "" CACHE PATH "Atlases baked by a native build (scripts/web)")
foreach(required ${PINCUT_WEB_SOURCES}/bullet/src/btBulletDynamicsAll.cpp ${PINCUT_WEB_SOURCES}/sqlite/sqlite3.c
    ${PINCUT_HOST_BAKED_DIR}/Sprites/UI.json)
  if(NOT EXISTS ${required})
    message(FATAL_ERROR "${required} is missing: build the browser version with scripts/web")
  endif()
endforeach()

set(host_include ${PROJECT_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_include})
foreach(link glm nlohmann stb)
  if(NOT EXISTS ${host_include}/${link})
    file(CREATE_LINK /usr/include/${link} ${host_include}/${link} SYMBOLIC)
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${host_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_include})

# stb's implementations live in Debian's shared library natively; here they are compiled in.
add_library(pincut_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/Stb.c)
target_include_directories(pincut_web_stb SYSTEM PUBLIC ${host_include}/stb)
add_library(PkgConfig::STB ALIAS pincut_web_stb)

set(bullet ${PINCUT_WEB_SOURCES}/bullet/src)
add_library(pincut_web_bullet STATIC ${bullet}/btLinearMathAll.cpp ${bullet}/btBulletCollisionAll.cpp
  ${bullet}/btBulletDynamicsAll.cpp)
target_include_directories(pincut_web_bullet SYSTEM PUBLIC ${bullet})
target_compile_options(pincut_web_bullet PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS pincut_web_bullet)

# No threads in the page, no extensions to load. The store keeps its write-ahead
# log without shared memory: one connection holds the file (exclusive locking).
add_library(pincut_web_sqlite STATIC ${PINCUT_WEB_SOURCES}/sqlite/sqlite3.c)
target_include_directories(pincut_web_sqlite SYSTEM PUBLIC ${PINCUT_WEB_SOURCES}/sqlite)
target_compile_definitions(pincut_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_LOCKING_MODE=1)
target_compile_options(pincut_web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS pincut_web_sqlite)

add_library(Threads::Threads INTERFACE IMPORTED)
# WebGL2 is GLES 3.0: emscripten's own headers and library.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
