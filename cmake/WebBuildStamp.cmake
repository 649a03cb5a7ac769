# Names the browser game's build by its contents and writes what depends on that name, after the
# link has put grove.js, grove.wasm and grove.data and the page's own files into WEB_DIR:
#   cmake -DPAGE_SOURCE=Web -DWEB_DIR=build/web -P cmake/WebBuildStamp.cmake
# - the build's name: the start of a SHA-256 over every file's SHA-256 (the page's and the worker's
#   sources among them), so that any changed byte names a new build;
# - index.html from PAGE_SOURCE, asking for the page's script, the game's script and (through it) the
#   wasm and the data with ?v=<build>, so that a server may let browsers keep those for good;
# - sw.js from PAGE_SOURCE, with the name and every file's address and SHA-256: the worker keeps one
#   cache a build and takes only files whose contents are that build's;
# - a .gz copy of every file that compresses, for servers that send pre-compressed files.
cmake_minimum_required(VERSION 3.20)
foreach(input PAGE_SOURCE WEB_DIR)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "WebBuildStamp: -D${input}=... is missing")
  endif()
  get_filename_component(${input} ${${input}} ABSOLUTE)
endforeach()

set(versioned page.js grove.js grove.wasm grove.data)
set(plain manifest.webmanifest)
file(GLOB icons RELATIVE ${WEB_DIR} ${WEB_DIR}/Icons/*.png)
list(SORT icons)
# The launcher's large icons are fetched by the browser itself when the game is installed, online:
# the worker leaves them out of the first visit's download, which stays within its budget. They
# still name the build.
set(launcher_icons Icons/Icon-512.png Icons/Icon-Maskable-512.png)
list(APPEND plain ${icons})
list(REMOVE_ITEM plain ${launcher_icons})

set(listing "")
foreach(file ${versioned} ${plain} ${launcher_icons})
  if(NOT EXISTS ${WEB_DIR}/${file})
    message(FATAL_ERROR "WebBuildStamp: ${WEB_DIR}/${file} is missing")
  endif()
  file(SHA256 ${WEB_DIR}/${file} hash)
  set(hash_${file} ${hash})
  string(APPEND listing "${file} ${hash}\n")
endforeach()
foreach(source index.html sw.js)
  file(SHA256 ${PAGE_SOURCE}/${source} hash)
  string(APPEND listing "source ${source} ${hash}\n")
endforeach()
string(SHA256 build "${listing}")
string(SUBSTRING ${build} 0 16 build)

file(READ ${PAGE_SOURCE}/index.html page)
string(REPLACE "@GROVE_BUILD@" ${build} page "${page}")
file(WRITE ${WEB_DIR}/index.html "${page}")
file(SHA256 ${WEB_DIR}/index.html hash_index.html)

set(entries "")
foreach(file index.html ${plain})
  string(APPEND entries "\n  { url: \"${file}\", sha256: \"${hash_${file}}\" },")
endforeach()
foreach(file ${versioned})
  string(APPEND entries "\n  { url: \"${file}?v=${build}\", sha256: \"${hash_${file}}\" },")
endforeach()
file(READ ${PAGE_SOURCE}/sw.js worker)
string(REPLACE "@GROVE_BUILD@" ${build} worker "${worker}")
string(REPLACE "/*@GROVE_BUILD_FILES@*/" "${entries}\n" worker "${worker}")
file(WRITE ${WEB_DIR}/sw.js "${worker}")

# -n: no name or time in the header, so that the same file always compresses to the same bytes.
foreach(file index.html sw.js manifest.webmanifest ${versioned})
  execute_process(COMMAND gzip -9 -n -k -f ${WEB_DIR}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "WebBuildStamp: gzip ${WEB_DIR}/${file} failed")
  endif()
endforeach()
message(STATUS "The browser game's build ${build} in ${WEB_DIR}")
