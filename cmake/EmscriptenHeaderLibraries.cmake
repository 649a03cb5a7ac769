# The libraries of an Emscripten build: Debian's header-only ones, reached through a folder of links
# to exactly those folders (all of /usr/include would put glibc's headers before Emscripten's own),
# as targets of the names that find_package gives natively. Emscripten's ports download, so none
# is used.
set(grove_header_links ${CMAKE_BINARY_DIR}/header-libraries)
file(MAKE_DIRECTORY ${grove_header_links})
foreach(folder nlohmann glm fmt fast_float stb CLI spdlog)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "The header-only library /usr/include/${folder} is missing (make setup installs it)")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${grove_header_links}/${folder} SYMBOLIC)
endforeach()

function(grove_header_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEFINITIONS")
  string(MAKE_C_IDENTIFIER "${name}" target)
  add_library(grove_headers_${target} INTERFACE)
  target_include_directories(grove_headers_${target} SYSTEM INTERFACE ${grove_header_links})
  target_compile_definitions(grove_headers_${target} INTERFACE ${arg_DEFINITIONS})
  add_library(${name} ALIAS grove_headers_${target})
endfunction()

grove_header_library(nlohmann_json::nlohmann_json)
grove_header_library(glm::glm)
grove_header_library(fmt::fmt DEFINITIONS FMT_HEADER_ONLY)
grove_header_library(FastFloat::fast_float)
grove_header_library(CLI11::CLI11)
# spdlog's own code inline too, over the external fmt above (Debian's tweakme.h selects it as well).
grove_header_library(spdlog::spdlog DEFINITIONS SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
# No threads in this build: BackgroundTask runs its work at once.
add_library(grove_no_threads INTERFACE)
add_library(Threads::Threads ALIAS grove_no_threads)

# Exceptions are off by default in Emscripten; the game's errors are exceptions. Routines hand over
# to one another by symmetric transfer, which clang compiles to a tail call: without WebAssembly's
# tail calls it refuses (see the README for the runtimes that have them).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

# An executable that Node runs with the real file system (NODERAWFS): the same options, files and
# exit codes as the native one. The .wasm beside it is read and compiled synchronously: Node 20's
# fetch takes no file path, so the asynchronous loader fails unless Node is started without it.
function(grove_node_executable target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                      -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()
