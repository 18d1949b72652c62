/// \file
/// Symbol visibility for the exported API.
#ifndef KAVRA_EXPORT_H
#define KAVRA_EXPORT_H

/// Marks the classes whose members the shared library exports. The library
/// is built with hidden visibility and exports only members of namespace
/// KAVRA; everything else inside it stays internal.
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
