# Per-package choices, read by CPack for each generator: the .tar.gz unpacks to a folder
# that holds bin/ and lib/ itself (the .deb installs under /usr).
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
