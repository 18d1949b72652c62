// The command line both snapshot hosts take:
//
//   PROGRAM [URL [OUT.png [WIDTHxHEIGHT]]]
//
// With no URL the page bundled with the examples is rendered; a bare path
// becomes a file URL. The size is at most 1280 x 720.
#ifndef KAVRA_EXAMPLE_SNAPSHOTARGUMENTS_H
#define KAVRA_EXAMPLE_SNAPSHOTARGUMENTS_H

#include <string>

struct SnapshotArguments
{
    std::string url;
    std::string output = "kavra-snapshot.png";
    int width = 1280;
    int height = 720;
};

// False, with the reason written to standard error, for arguments the hosts
// refuse (exit status 3).
bool parseSnapshotArguments(int argc, char **argv, const char *program, SnapshotArguments &out);

#endif
