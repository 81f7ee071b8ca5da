# The program's Debian package, made by `cpack -G DEB` in the build folder:
# the program folder as built (program, device runtime, plug-ins, translations)
# under /opt, named as the setup launcher looks for it beside itself.
# Packaging takes the folder as it stands: build the program (bash scripts/run.sh
# or the target SXA) first, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
install(DIRECTORY ${SXA_BIN_DIR}/ DESTINATION opt/velqor/SXA USE_SOURCE_PERMISSIONS
    PATTERN "SXASetup" EXCLUDE
    PATTERN "bench" EXCLUDE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sxa)
set(CPACK_PACKAGE_VENDOR "Velqor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Logic analyzer and protocol analyzer software")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velqor")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5core5a, libqt5gui5, libqt5widgets5, libqt5network5, fonts-liberation")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME "SXA_Setup(x64)")
else()
    set(CPACK_PACKAGE_FILE_NAME "SXA_Setup")
endif()
include(CPack)
