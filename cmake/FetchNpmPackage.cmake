# cmake -DURL=<tarball> -DSHA512=<hex> -DARCHIVE=<file> -DDEST=<folder> -P FetchNpmPackage.cmake
# Downloads one release tarball of the npm registry, refused unless its
# SHA-512 is the one given (the registry's dist.integrity, in hex), and
# unpacks its package/ folder as DEST, the way a node_modules folder holds it.
file(DOWNLOAD ${URL} ${ARCHIVE} EXPECTED_HASH SHA512=${SHA512} TLS_VERIFY ON STATUS status)
list(GET status 0 code)
if(NOT code EQUAL 0)
    file(REMOVE ${ARCHIVE})
    message(FATAL_ERROR "downloading ${URL}: ${status}")
endif()
set(unpacked ${ARCHIVE}.unpacked)
file(REMOVE_RECURSE ${unpacked} ${DEST})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${ARCHIVE} WORKING_DIRECTORY ${unpacked}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${unpacked}/package/package.json)
    message(FATAL_ERROR "unpacking ${ARCHIVE} failed")
endif()
get_filename_component(parent ${DEST} DIRECTORY)
file(MAKE_DIRECTORY ${parent})
file(RENAME ${unpacked}/package ${DEST})
file(REMOVE_RECURSE ${unpacked})
