# The static site: build/web/site/ holds index.html, pincut.js, pincut.wasm and
# pincut.data, the packed content the page fetches (and the browser caches)
# while its loading bar runs, with the manifest, the icons and the service worker
# that make it a phone's web app.
set(site ${PROJECT_BINARY_DIR}/site)
set(web ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(pincut PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
# The content is packed from a stage (pack_content.py): the assets and the baked
# atlases and sounds, their PNGs at the smallest deflate, the raw .tex copies
# left out (they make a desktop start faster; a page is faster with the PNGs).
find_program(PINCUT_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(packed_dir ${PROJECT_BINARY_DIR}/packed)
set(packed_stamp ${PROJECT_BINARY_DIR}/packed.stamp)
file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/* ${PINCUT_HOST_BAKED_DIR}/*)
add_custom_command(OUTPUT ${packed_stamp}
  COMMAND ${PINCUT_SYSTEM_PYTHON} ${web}/pack_content.py --assets ${PROJECT_SOURCE_DIR}/assets
          --baked ${PINCUT_HOST_BAKED_DIR} --out ${packed_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${packed_stamp}
  DEPENDS ${web}/pack_content.py ${packed}
  COMMENT "Staging the packed content (build/web/packed)"
  VERBATIM)
add_custom_target(pincut_packed DEPENDS ${packed_stamp})
add_dependencies(pincut pincut_packed)
target_link_options(pincut PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lopenal -lidbfs.js
  "SHELL:--pre-js ${web}/pre.js" "SHELL:--post-js ${web}/page.js"
  "SHELL:--preload-file ${packed_dir}/assets@/assets" "SHELL:--preload-file ${packed_dir}/baked@/baked")
set_property(TARGET pincut APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/page.js ${packed_stamp})
# The page, its manifest and icons, the service worker (versioned by the site's
# bytes) and a .gz and a .br of every file: make_site.py, with Debian's python3,
# whose python3-pil cuts the icons from the baked atlas.
set(site_stamp ${PROJECT_BINARY_DIR}/site.stamp)
add_custom_command(OUTPUT ${site_stamp}
  COMMAND ${PINCUT_SYSTEM_PYTHON} ${web}/make_site.py --site ${site} --web ${web}
          --sprites ${PINCUT_HOST_BAKED_DIR}/Sprites
  COMMAND ${CMAKE_COMMAND} -E touch ${site_stamp}
  DEPENDS pincut ${web}/make_site.py ${web}/index.html ${web}/manifest.webmanifest ${web}/sw.js
          ${PINCUT_HOST_BAKED_DIR}/Sprites/UI.png ${PINCUT_HOST_BAKED_DIR}/Sprites/UI.json
  COMMENT "Finishing the site (build/web/site)"
  VERBATIM)
add_custom_target(pincut_site ALL DEPENDS ${site_stamp})
