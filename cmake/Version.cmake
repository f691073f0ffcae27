# The version is set once, in project() of the top CMakeLists.txt. The About box, `--version` of both
# programs and the package read it from the header written here.
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvel_version.h.in ${PROJECT_BINARY_DIR}/generated/quorvel_version.h @ONLY)
add_library(quorvel_version INTERFACE)
add_library(quorvel::version ALIAS quorvel_version)
target_include_directories(quorvel_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
# The day this version was released, for the package's changelog and the AppStream release entry:
# change it with the version.
set(QUORVEL_RELEASE_DATE 2026-12-17)
