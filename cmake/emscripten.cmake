# Building for the browser (WebAssembly) with Debian's emscripten. Libraries are looked for
# only in emscripten's own sysroot and in the prefix that scripts/web builds them into
# (KARUNERA_WEB_PREFIX), never in the build machine's /usr. Programs that CMake's checks
# build are run by Node, which must not fetch the .wasm (it reads it from its file).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH $ENV{KARUNERA_WEB_PREFIX})
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)
