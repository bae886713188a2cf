# Varpoke.exe's version resource and application manifest, from the
# project's version number (the one --version prints). windres compiles
# them; the linker puts them in the exe.
enable_language(RC)
# "1.01" -> 1,1,0,0 for the numeric fields; the text fields keep "1.01".
math(EXPR VARPOKE_MINOR_NUMBER "${PROJECT_VERSION_MINOR}")
set(VARPOKE_FILE_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${VARPOKE_MINOR_NUMBER},0,0")
set(VARPOKE_FILE_VERSION_DOTTED "${PROJECT_VERSION_MAJOR}.${VARPOKE_MINOR_NUMBER}.0.0")
set(VARPOKE_MANIFEST ${CMAKE_BINARY_DIR}/varpoke.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/varpoke.manifest ${VARPOKE_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/varpoke.rc.in ${CMAKE_BINARY_DIR}/varpoke.rc @ONLY)
target_sources(varpoke PRIVATE ${CMAKE_BINARY_DIR}/varpoke.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/varpoke.rc PROPERTIES OBJECT_DEPENDS ${VARPOKE_MANIFEST})
