# ledrano_check_links(target ALLOWED...)
#
# Holds the layers as the links state them: everything `target` links, directly
# or through the program's own libraries (ledrano_*), must be one of ALLOWED or
# one of the program's libraries that itself keeps to ALLOWED. Anything else
# (a widget or print library reached through some new link) stops the
# configuration with the path that brought it in.
function(ledrano_check_links target)
  set(allowed ${ARGN})
  set(pending ${target})
  set(through_${target} ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(direct ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS direct interface)
      # A static library's private links reach its users as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" link "${link}")
      if(NOT link OR link MATCHES "-NOTFOUND$" OR link IN_LIST allowed)
        continue()
      endif()
      if(link MATCHES "^ledrano_" AND TARGET ${link})
        if(NOT DEFINED through_${link})
          set(through_${link} "${through_${current}} -> ${link}")
        endif()
        list(APPEND pending ${link})
      else()
        string(JOIN ", " allowed_text ${allowed})
        message(FATAL_ERROR "${target} must link only ${allowed_text}, but links ${link} "
                            "through ${through_${current}}")
      endif()
    endforeach()
  endwhile()
endfunction()
