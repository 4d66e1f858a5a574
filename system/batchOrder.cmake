# The order of a target's sources in its unity batches. The JSON library and
# SDL's main header are the build's heaviest headers, and each batch that
# includes one parses it and instantiates what its sources use of it once
# more. Sources are ordered so that those reaching each of them lie together
# and share as few batches as they fill: those that reach the JSON library
# only, then those that reach both, then those that reach SDL only, then the
# rest.
#
# A source reaches a library through an include of its header or of a
# project header that reaches it, headers being named from the source folder
# as they are included. The order is worked out when the build is configured:
# a header that takes up a library later only costs speed until the next
# configuration.

if(NIMBO_UNITY)
  file(GLOB_RECURSE nimbo_headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/common/*.h ${CMAKE_SOURCE_DIR}/objects/*.h
    ${CMAKE_SOURCE_DIR}/navs/*.h ${CMAKE_SOURCE_DIR}/scenes/*.h ${CMAKE_SOURCE_DIR}/tests/*.h
    ${CMAKE_SOURCE_DIR}/bench/*.h ${CMAKE_SOURCE_DIR}/system/*.h)
  foreach(header ${nimbo_headers})
    file(STRINGS ${CMAKE_SOURCE_DIR}/${header} includes REGEX "^#include ")
    set(nimbo_includes_${header} "${includes}")
  endforeach()
endif()

# Whether the include lines INCLUDES name a library header (matching REGEX)
# or one of the project headers listed in the variable HEADERS_VAR.
function(nimbo_reaches out includes regex headers_var)
  set(${out} FALSE PARENT_SCOPE)
  if(includes MATCHES "${regex}")
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(header ${${headers_var}})
    string(FIND "${includes}" "\"${header}\"" at)
    if(at GREATER -1)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Sets VAR to the project headers that reach a library header matching REGEX.
function(nimbo_headers_reaching var regex)
  set(found)
  set(rest ${nimbo_headers})
  set(grew TRUE)
  while(grew)
    set(grew FALSE)
    set(still)
    foreach(header ${rest})
      nimbo_reaches(reaches "${nimbo_includes_${header}}" "${regex}" found)
      if(reaches)
        list(APPEND found ${header})
        set(grew TRUE)
      else()
        list(APPEND still ${header})
      endif()
    endforeach()
    set(rest ${still})
  endwhile()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

set(NIMBO_JSON_REGEX "<nlohmann/json\\.hpp>")
set(NIMBO_SDL_REGEX "<SDL(_image|_ttf)?\\.h>")
if(NIMBO_UNITY)
  nimbo_headers_reaching(NIMBO_JSON_HEADERS "${NIMBO_JSON_REGEX}")
  nimbo_headers_reaching(NIMBO_SDL_HEADERS "${NIMBO_SDL_REGEX}")
endif()

# Sets VAR to the sources given in batch order, each group in the order given.
function(nimbo_batch_order var)
  if(NOT NIMBO_UNITY)
    set(${var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(json_only)
  set(both)
  set(sdl_only)
  set(neither)
  foreach(source ${ARGN})
    file(STRINGS ${source} includes REGEX "^#include ")
    nimbo_reaches(json "${includes}" "${NIMBO_JSON_REGEX}" NIMBO_JSON_HEADERS)
    nimbo_reaches(sdl "${includes}" "${NIMBO_SDL_REGEX}" NIMBO_SDL_HEADERS)
    if(json AND sdl)
      list(APPEND both ${source})
    elseif(json)
      list(APPEND json_only ${source})
    elseif(sdl)
      list(APPEND sdl_only ${source})
    else()
      list(APPEND neither ${source})
    endif()
  endforeach()
  set(${var} ${json_only} ${both} ${sdl_only} ${neither} PARENT_SCOPE)
endfunction()
