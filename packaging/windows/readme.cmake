# README.txt, the text beside Varpoke.exe in the Windows release zips, made
# from packaging/windows/README.txt.in and README.md's shared sections by
# scripts/windows_readme.sh. Every build makes it: the Linux build's tests
# check it against the program.
set(VARPOKE_WINDOWS_README ${CMAKE_BINARY_DIR}/README.txt)
add_custom_command(
  OUTPUT ${VARPOKE_WINDOWS_README}
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows_readme.sh ${CMAKE_SOURCE_DIR}/README.md
          ${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${PROJECT_VERSION} ${VARPOKE_WINDOWS_README}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/windows_readme.sh ${CMAKE_SOURCE_DIR}/README.md
          ${CMAKE_CURRENT_LIST_DIR}/README.txt.in
  COMMENT "README.txt for the Windows release")
add_custom_target(windows_readme ALL DEPENDS ${VARPOKE_WINDOWS_README})
