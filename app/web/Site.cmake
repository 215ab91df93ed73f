# The static site: build/web/site/ holds index.html, pincut.js, pincut.wasm and
# pincut.data, the packed content the page fetches (and the browser caches)
# while its loading bar runs.
set(site ${PROJECT_BINARY_DIR}/site)
set(web ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(pincut PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(pincut PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lopenal -lidbfs.js
  "SHELL:--pre-js ${web}/pre.js" "SHELL:--post-js ${web}/page.js"
  # The raw .tex copies make a desktop start faster; a page is faster with the smaller PNGs.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PINCUT_HOST_BAKED_DIR}@/baked" "SHELL:--exclude-file *.tex")
file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/* ${PINCUT_HOST_BAKED_DIR}/*)
set_property(TARGET pincut APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/page.js ${packed})
add_custom_command(TARGET pincut POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/index.html ${site}/index.html
  VERBATIM)
