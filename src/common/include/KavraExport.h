// Symbol visibility for the exported API. The library is built with hidden
// visibility; only classes marked KAVRA_EXPORT are part of the binary contract.
#ifndef KAVRA_EXPORT_H
#define KAVRA_EXPORT_H

#if defined(_WIN32)
#if defined(KAVRA_BUILDING_LIBRARY)
#define KAVRA_EXPORT __declspec(dllexport)
#else
#define KAVRA_EXPORT __declspec(dllimport)
#endif
#else
#define KAVRA_EXPORT __attribute__((visibility("default")))
#endif

#endif
