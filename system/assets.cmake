# The game's assets, generated into the build folder (the game's working
# folder) by the normal build: exported animation data and atlases from the
# SVG sources under system/art, fonts from Debian's font packages, and sounds
# synthesized from the list in system/sounds.
#
# Every data file has its own source folder, system/art/<path under
# resources>/, holding manifest.json and its SVG pieces; changing one of them
# re-exports that data file only. Contact sheets of every data file go to
# ${CMAKE_BINARY_DIR}/contactSheets for review.

add_executable(artExporter
  system/artExporter/main.cpp system/artExporter/manifest.cpp system/artExporter/packer.cpp
  system/artExporter/deck.cpp system/artExporter/atlas.cpp system/artExporter/contactSheet.cpp
  system/artExporter/tween.cpp)
target_include_directories(artExporter PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(artExporter PRIVATE ${NIMBO_WARNINGS})
target_link_libraries(artExporter PRIVATE PkgConfig::SDL2 nlohmann_json::nlohmann_json)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(NIMBO_ASSETS)
file(GLOB_RECURSE ART_MANIFESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/system/art/*/manifest.json)
foreach(manifest ${ART_MANIFESTS})
  get_filename_component(source_dir ${manifest} DIRECTORY)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/system/art ${source_dir})
  # The atlas name is read here, so an edited manifest configures again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  file(READ ${manifest} manifest_text)
  string(JSON texture GET "${manifest_text}" texture)
  get_filename_component(rel_dir ${rel} DIRECTORY)
  set(data ${CMAKE_BINARY_DIR}/resources/${rel})
  if(rel_dir)
    set(atlas ${CMAKE_BINARY_DIR}/resources/${rel_dir}/${texture})
  else()
    set(atlas ${CMAKE_BINARY_DIR}/resources/${texture})
  endif()
  string(REPLACE "/" "_" stem ${rel})
  set(contact ${CMAKE_BINARY_DIR}/contactSheets/${stem}.png)
  set(work ${CMAKE_BINARY_DIR}/artwork/${stem})
  file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*)
  add_custom_command(
    OUTPUT ${data} ${atlas} ${contact}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/contactSheets
    COMMAND artExporter --manifest ${manifest} --name resources/${rel} --data ${data}
            --work ${work} --contact ${contact} --depfile ${work}.d
    DEPENDS artExporter ${sources}
    DEPFILE ${work}.d
    COMMENT "Exporting resources/${rel}"
    VERBATIM)
  list(APPEND NIMBO_ASSETS ${data} ${atlas} ${contact})
endforeach()

# Plain images, which the game loads by file name: system/art/images/<path
# under resources, without .png>.svg, rendered at the size its root element
# declares.
file(GLOB_RECURSE PLAIN_IMAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/system/art/images/*.svg)
foreach(svg ${PLAIN_IMAGES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/system/art/images ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel ${rel})
  set(image ${CMAKE_BINARY_DIR}/resources/${rel})
  string(REPLACE "/" "_" stem ${rel})
  set(work ${CMAKE_BINARY_DIR}/artwork/${stem})
  add_custom_command(
    OUTPUT ${image}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/artwork
    COMMAND artExporter --image ${svg} --name resources/${rel} --out ${image} --depfile ${work}.d
    DEPENDS artExporter ${svg}
    COMMENT "Rendering resources/${rel}"
    VERBATIM)
  list(APPEND NIMBO_ASSETS ${image})
endforeach()

# Plain data files that the game reads from resources/ (the developer image
# list): system/data/<path under resources>, copied as they are.
file(GLOB_RECURSE DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/system/data/*)
foreach(source ${DATA_FILES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/system/data ${source})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/resources/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_BINARY_DIR}/resources/${rel}
    DEPENDS ${source}
    COMMENT "Copying resources/${rel}"
    VERBATIM)
  list(APPEND NIMBO_ASSETS ${CMAKE_BINARY_DIR}/resources/${rel})
endforeach()

# Fonts: the rounded cartoon face for the game and a monospaced face for the
# test overlay, copied under the file names the game loads (FreeType reads
# them by their contents, whatever the name).
find_file(NIMBO_FONT_GAME NAMES ComicNeue-Bold.otf ComicNeue-Bold.woff
  PATHS /usr/share/fonts/opentype/comic-neue /usr/share/fonts-comic-neue/woff NO_DEFAULT_PATH
  REQUIRED)
find_file(NIMBO_FONT_OVERLAY NAMES DejaVuSansMono.ttf
  PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
foreach(pair "${NIMBO_FONT_GAME}|TOONISH.ttf" "${NIMBO_FONT_OVERLAY}|Menlo.ttc")
  string(REPLACE "|" ";" pair ${pair})
  list(GET pair 0 font_source)
  list(GET pair 1 font_name)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/resources/${font_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${font_source} ${CMAKE_BINARY_DIR}/resources/${font_name}
    DEPENDS ${font_source}
    COMMENT "Copying font resources/${font_name}"
    VERBATIM)
  list(APPEND NIMBO_ASSETS ${CMAKE_BINARY_DIR}/resources/${font_name})
endforeach()

# Sounds: every file of the list, synthesized as Ogg Vorbis.
add_executable(soundGenerator system/soundGenerator/main.cpp system/soundGenerator/synth.cpp)
target_include_directories(soundGenerator PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(soundGenerator PRIVATE ${NIMBO_WARNINGS})
target_link_libraries(soundGenerator PRIVATE PkgConfig::AUDIO nlohmann_json::nlohmann_json)
set(SOUND_LIST ${CMAKE_SOURCE_DIR}/system/sounds/sounds.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SOUND_LIST})
file(READ ${SOUND_LIST} sound_text)
string(JSON sound_count LENGTH "${sound_text}")
set(sound_files)
math(EXPR sound_last "${sound_count} - 1")
foreach(i RANGE ${sound_last})
  string(JSON sound_file GET "${sound_text}" ${i} file)
  list(APPEND sound_files ${CMAKE_BINARY_DIR}/resources/sounds/${sound_file})
endforeach()
add_custom_command(
  OUTPUT ${sound_files}
  COMMAND soundGenerator ${SOUND_LIST} ${CMAKE_BINARY_DIR}/resources/sounds
  DEPENDS soundGenerator ${SOUND_LIST}
  COMMENT "Synthesizing ${sound_count} sounds"
  VERBATIM)
list(APPEND NIMBO_ASSETS ${sound_files})

add_custom_target(nimbo_assets ALL DEPENDS ${NIMBO_ASSETS})
