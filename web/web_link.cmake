# Link settings of the browser build (included by src/CMakeLists.txt under EMSCRIPTEN).
# The browser calls the game's frames (emscripten_set_main_loop), so the page never blocks.
# Threads need the page to be cross-origin isolated (web/nginx.conf sends the headers).
set(WEB_FUNCS ${CMAKE_BINARY_DIR}/web_library_funcs.json)
# Through a file: ninja and the shell would eat the '$' of these names.
file(WRITE ${WEB_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set_target_properties(tugbeat PROPERTIES SUFFIX ".js")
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
  # The packaged assets and the fonts come in the page's own two packages (scripts/web-pack.py,
  # loaded by web/pre.js), not linked in: the stages' part follows the first screen.
  -sFORCE_FILESYSTEM=1)
target_link_libraries(tugbeat PRIVATE ${SDL2_STATIC_LDFLAGS})
# The page scripts are linked in: a change to them links the game again.
set_property(TARGET tugbeat APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
  ${CMAKE_SOURCE_DIR}/web/library_tugbeat.js)
