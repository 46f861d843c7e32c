# Link settings of the browser build (included by src/CMakeLists.txt under EMSCRIPTEN).
# The browser calls the game's frames (emscripten_set_main_loop), so the page never blocks.
# Threads need the page to be cross-origin isolated (web/nginx.conf sends the headers).
set(WEB_FUNCS ${CMAKE_BINARY_DIR}/web_library_funcs.json)
# Through a file: ninja and the shell would eat the '$' of these names.
file(WRITE ${WEB_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set_target_properties(tugbeat PROPERTIES SUFFIX ".js")
# The desktop reads its fonts from here; the page gets the same files at the same paths.
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(tugbeat PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMAXIMUM_MEMORY=1073741824
  -sPTHREAD_POOL_SIZE=8 -sTOTAL_STACK=1048576
  -sFETCH=1 -lidbfs.js
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall,cwrap,callMain]
  -sEXPORTED_FUNCTIONS=[_main,_tugbeat_drive]
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_FUNCS}
  -sENVIRONMENT=web,worker
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_tugbeat.js"
  # (SHELL: keeps each flag with its value: CMake drops repeated flags otherwise.)
  "SHELL:--preload-file ${TUGBEAT_ASSETS_DIR}@/assets"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@${WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Bold.ttf@${WEB_FONTS}/DejaVuSans-Bold.ttf")
target_link_libraries(tugbeat PRIVATE ${SDL2_STATIC_LDFLAGS})
# The page scripts are linked in: a change to them links the game again.
set_property(TARGET tugbeat APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
  ${CMAKE_SOURCE_DIR}/web/library_tugbeat.js)
