# The desktop shell's folders include each other one way only: runtime/ puts the program
# together from the lower folders, which reach it only through the narrow interface it
# gives them (runtime/host.h, and runtime/plugin.h for the plugins); startup/ alone
# chooses the plugins, so runtime/ names none of them.
#   cmake -DSOURCE_DIR=<repository> -P shell_layers_test.cmake

set(shell ${SOURCE_DIR}/app/shell)
set(failures "")

# For each source under `folder`, every include of the shell's own headers must match
# `allowed`, a regular expression of paths relative to app/.
function(check folder allowed)
  file(GLOB_RECURSE sources ${shell}/${folder}/*.h ${shell}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"shell/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "${allowed}")
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(APPEND failures "\n  ${name} includes ${header}")
      endif()
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(host "shell/runtime/host\\.h")
check(assets "^shell/assets/")
check(context "^(shell/context/|shell/assets/)")
check(web "^(shell/web/|shell/assets/|${host}$)")
check(plugins "^(shell/plugins/|shell/web/|${host}$|shell/runtime/plugin\\.h$)")
check(runtime "^(shell/runtime/|shell/web/|shell/assets/|shell/context/)")
check(tray "^(shell/tray/|shell/runtime/)")

if(failures)
  message(FATAL_ERROR "includes that point the wrong way in app/shell:${failures}")
endif()
message(STATUS "app/shell's includes point one way")
