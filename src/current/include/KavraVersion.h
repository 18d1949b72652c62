/// \file
/// The version of the library these headers belong to.
#ifndef KAVRA_VERSION_H
#define KAVRA_VERSION_H

/// Changes only with a release that breaks hosts built against an earlier
/// one; it is also the number in the shared library's SONAME.
#define KAVRA_VERSION_MAJOR 0
/// Grows with each release that adds to the contract without breaking it.
#define KAVRA_VERSION_MINOR 2
/// Grows with each release that only mends.
#define KAVRA_VERSION_PATCH 0
/// "MAJOR.MINOR.PATCH".
#define KAVRA_VERSION_STRING "0.2.0"

#endif
