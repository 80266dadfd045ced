// Marks the functions and data the module exports; everything else stays hidden.
#pragma once
#if defined(_WIN32)
#define VNTR_EXPORT __declspec(dllexport)
#else
#define VNTR_EXPORT __attribute__((visibility("default")))
#endif

// Marks what the desktop dialogs module (VNTRQT, loaded only when a dialog is shown) uses of the
// plug-in, so that it is exported from the plug-in where that module exists.
#if defined(_WIN32)
#define VNTR_SHARED
#else
#define VNTR_SHARED __attribute__((visibility("default")))
#endif
