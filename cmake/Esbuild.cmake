# kavra_esbuild_bundle(<output> <entry> TARGET <es-version>
#                      [OPTIONS <esbuild options>...] [DEPENDS <files>...])
# Bundles <entry> and what it imports into one script (an IIFE) for the
# given language version with Debian's esbuild, resolving packages from
# Debian's Node.js folder (KAVRA_NODE_PATH) before any folder beside the
# entry's. The output is rebuilt when a .js file in the entry's folder or a
# file of DEPENDS changes.
find_program(KAVRA_ESBUILD esbuild REQUIRED)
set(KAVRA_NODE_PATH /usr/share/nodejs CACHE PATH "Where the Node.js packages the bundles take lie")

function(kavra_esbuild_bundle output entry)
    cmake_parse_arguments(PARSE_ARGV 2 bundle "" "TARGET" "OPTIONS;DEPENDS;NODE_PATH")
    get_filename_component(folder ${entry} DIRECTORY)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.js ${folder}/*.jsx)
    set(node_path ${bundle_NODE_PATH} ${KAVRA_NODE_PATH})
    string(REPLACE ";" ":" node_path "${node_path}")
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${node_path}
            ${KAVRA_ESBUILD} ${entry} --bundle --format=iife --target=${bundle_TARGET}
            --log-level=warning --outfile=${output} ${bundle_OPTIONS}
        DEPENDS ${sources} ${bundle_DEPENDS}
        COMMENT "Bundling ${entry}" VERBATIM)
endfunction()
