# vantor_no_undefined(<target>)
#
# Links the shared library <target> so that a symbol found neither in what
# it links nor in the C++ runtime fails the build, not the program's start.
# Sanitizer builds leave their runtime to the executable, which the library
# cannot see at link time, so the check is for ordinary builds only.
function(vantor_no_undefined target)
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# vantor_plugin(<target> <output directory>)
#
# Makes the module library <target> a plug-in: no "lib" prefix, placed in
# <output directory>, linked with libvcore.so and built against include/
# alone, with every host function it calls exported by libvcore.so.
function(vantor_plugin target directory)
  target_link_libraries(${target} PRIVATE vcore vantor_warnings)
  vantor_no_undefined(${target})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${directory})
endfunction()
