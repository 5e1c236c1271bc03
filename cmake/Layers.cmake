# Reads the layer table (cmake/layers.txt, also read by scripts/check-layers) into
#   SNIP_LAYERS                      the layer names in the table's order
#   SNIP_LAYER_<name>_FOLDERS        its folders, relative to the source tree
#   SNIP_LAYER_<name>_LINKS          the layers it may include, and links
#   SNIP_LAYER_<name>_BACKENDS       the backends it links privately
#   SNIP_LAYER_EXCEPTIONS            FROM>TO pairs of the table's exceptions
# and offers snip_layer_library(name) and snip_layer_exceptions().
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/layers.txt _rows REGEX "^[a-z]")
set(SNIP_LAYERS "")
set(SNIP_LAYER_EXCEPTIONS "")
foreach(_row IN LISTS _rows)
  string(REGEX REPLACE "#.*" "" _row "${_row}")
  string(STRIP "${_row}" _row)
  string(REGEX REPLACE "[ \t]+" ";" _cols "${_row}")
  list(GET _cols 0 _name)
  if(_name STREQUAL "except")
    list(GET _cols 1 _from)
    list(GET _cols 2 _to)
    list(APPEND SNIP_LAYER_EXCEPTIONS "${_from}>${_to}")
    continue()
  endif()
  list(APPEND SNIP_LAYERS ${_name})
  set(_columns 1 2 3)
  set(_keys FOLDERS LINKS BACKENDS)
  foreach(_i _what IN ZIP_LISTS _columns _keys)
    list(GET _cols ${_i} _value)
    if(_value STREQUAL "-")
      set(_value "")
    endif()
    string(REPLACE "," ";" _value "${_value}")
    set(SNIP_LAYER_${_name}_${_what} "${_value}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES SNIP_LAYER_EXCEPTIONS)

# The .cpp files of a layer's folders, into `out`; empty when a folder does not exist yet.
function(snip_layer_sources name out)
  set(globs "")
  foreach(folder IN LISTS SNIP_LAYER_${name}_FOLDERS)
    list(APPEND globs ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()

# Links `target` to the layers and backends of the table's row `name` (`kind`: PUBLIC for
# layers and PRIVATE for backends, or INTERFACE for both); a layer without a library (its
# folder not made yet) is skipped.
function(snip_layer_links target name)
  set(layers PUBLIC)
  set(backends PRIVATE)
  if(ARGV2)
    set(layers ${ARGV2})
    set(backends ${ARGV2})
  endif()
  foreach(link IN LISTS SNIP_LAYER_${name}_LINKS)
    if(TARGET snip_${link})
      target_link_libraries(${target} ${layers} snip_${link})
    endif()
  endforeach()
  foreach(backend IN LISTS SNIP_LAYER_${name}_BACKENDS)
    target_link_libraries(${target} ${backends} ${SNIP_BACKEND_${backend}})
  endforeach()
endfunction()

# snip_<name>: a static library of the layer's folders; an interface library when they hold
# headers only (whose readers then need the layer's backends too); no target while its
# folders do not exist.
function(snip_layer_library name)
  snip_layer_sources(${name} sources)
  if(sources)
    add_library(snip_${name} STATIC ${sources})
    target_include_directories(snip_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    snip_layer_links(snip_${name} ${name})
    set_property(GLOBAL APPEND PROPERTY SNIP_LAYER_LIBRARIES snip_${name})
    return()
  endif()
  foreach(folder IN LISTS SNIP_LAYER_${name}_FOLDERS)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
      add_library(snip_${name} INTERFACE)
      target_include_directories(snip_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
      snip_layer_links(snip_${name} ${name} INTERFACE)
      return()
    endif()
  endforeach()
endfunction()

# The table's exceptions between two libraries are links too, private to the lower one.
function(snip_layer_exceptions)
  foreach(pair IN LISTS SNIP_LAYER_EXCEPTIONS)
    string(REPLACE ">" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    if(TARGET snip_${from} AND TARGET snip_${to})
      target_link_libraries(snip_${from} PRIVATE snip_${to})
    endif()
  endforeach()
endfunction()
