# The Windows build (scripts/windows.sh, with cmake/mingw-w64.cmake): the
# game as a windowed program with its icon, manifest and version, and
# vorendal-solve for the command prompt. The data files come from a
# native build.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/install.cmake version_line REGEX "^set\\(VORENDAL_VERSION ")
string(REGEX REPLACE "^set\\(VORENDAL_VERSION ([^)]*)\\).*$" "\\1" VORENDAL_VERSION "${version_line}")
string(REPLACE "." "," VORENDAL_VERSION_COMMAS "${VORENDAL_VERSION}")

# The hint's thinking thread at the idle priority.
target_sources(vorendal_app PRIVATE ${CMAKE_SOURCE_DIR}/platform/thread_priority_windows.cpp)

set(VORENDAL_WINDOWS_ICON "" CACHE FILEPATH "The program's icon (.ico, made by tools/makeico)")
if(TARGET vorendal)
  enable_language(RC)
  set(VORENDAL_MANIFEST ${CMAKE_BINARY_DIR}/vorendal.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/dist/windows/vorendal.manifest ${VORENDAL_MANIFEST} @ONLY)
  if(NOT VORENDAL_WINDOWS_ICON)
    message(FATAL_ERROR "VORENDAL_WINDOWS_ICON: the .ico of the program is needed (scripts/windows.sh makes it)")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/dist/windows/vorendal.rc.in ${CMAKE_BINARY_DIR}/vorendal.rc @ONLY)
  target_sources(vorendal PRIVATE ${CMAKE_BINARY_DIR}/vorendal.rc ${CMAKE_SOURCE_DIR}/platform/terminal_windows.cpp)
  set_property(SOURCE ${CMAKE_BINARY_DIR}/vorendal.rc APPEND PROPERTY OBJECT_DEPENDS
    ${VORENDAL_WINDOWS_ICON} ${VORENDAL_MANIFEST})
  set_target_properties(vorendal PROPERTIES WIN32_EXECUTABLE ON)
  target_compile_definitions(vorendal PRIVATE VORENDAL_VERSION="${VORENDAL_VERSION}")
endif()
