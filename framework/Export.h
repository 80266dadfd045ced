// Marks the functions and data the module exports; everything else stays hidden.
#pragma once
#if defined(_WIN32)
#define VNTR_EXPORT __declspec(dllexport)
#else
#define VNTR_EXPORT __attribute__((visibility("default")))
#endif
