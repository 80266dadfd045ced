// The host's export parameter record and the plug-in entry point, as the image editor lays them
// out for a 32-bit Windows plug-in (natural alignment). Only the fields the plug-in uses are
// named; the rest of the record is reserved filler so every named field keeps its offset:
//   abortProc 4, progressProc 8, maxData 12, imageMode 16, imageSize 18, imageHRes 28,
//   imageVRes 32, redLUT 36, greenLUT 292, blueLUT 548, theRect 804, loPlane 812, hiPlane 814,
//   data 816, filename 824, monitor 1108, displayPixels 1164, advanceState 1180.
// A 64-bit build uses the same declarations with its own natural alignment.
// This header is shared by the plug-in and the host program; it includes nothing of either.
#pragma once
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define VNTR_CALL __cdecl
#else
#define VNTR_CALL
#endif

extern "C" {

typedef int32_t VFixed;  // 16.16 fixed point
typedef int16_t VResult;

// A rectangle of pixels: top, left, bottom, right.
typedef struct VRect16 {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
} VRect16;

// Rows and columns, in that order.
typedef struct VPoint16 {
  int16_t v;
  int16_t h;
} VPoint16;

// Pixels handed to displayPixels: `rows` x `columns` at `baseAddr`, `rowBytes` apart, samples of
// one pixel `colBytes` apart and planes `planeBytes` apart, in the given image mode.
typedef struct VPixelMap {
  int32_t version;
  VRect16 bounds;
  int32_t imageMode;
  int32_t rowBytes;
  int32_t colBytes;
  int32_t planeBytes;
  void* baseAddr;
} VPixelMap;

typedef uint8_t(VNTR_CALL* VAbortProc)(void);
typedef void(VNTR_CALL* VProgressProc)(int32_t done, int32_t total);
typedef int16_t(VNTR_CALL* VAdvanceStateProc)(void);
// Draws `source` (the part `srcRect`) with its top-left corner at (dstRow, dstCol) of the
// surface `platformContext` names. Returns 0 on success.
typedef int16_t(VNTR_CALL* VDisplayPixelsProc)(const VPixelMap* source, const VRect16* srcRect,
                                               int32_t dstRow, int32_t dstCol, void* platformContext);

typedef struct ExportRecord {
  int32_t reserved0;                 //    0
  VAbortProc abortProc;              //    4
  VProgressProc progressProc;        //    8
  int32_t maxData;                   //   12
  int16_t imageMode;                 //   16
  VPoint16 imageSize;                //   18: v = rows, h = columns
  int16_t reserved22[3];             //   22
  VFixed imageHRes;                  //   28
  VFixed imageVRes;                  //   32
  uint8_t redLUT[256];               //   36
  uint8_t greenLUT[256];             //  292
  uint8_t blueLUT[256];              //  548
  VRect16 theRect;                   //  804
  int16_t loPlane;                   //  812
  int16_t hiPlane;                   //  814
  void* data;                        //  816
  int32_t rowBytes;                  //  820: bytes between rows of `data`
  uint8_t filename[256];             //  824: length byte, characters, zero byte
  uint8_t reserved1080[28];          // 1080
  VFixed monitor[10];                // 1108: gamma, redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY, ambient
  uint8_t reserved1148[16];          // 1148
  VDisplayPixelsProc displayPixels;  // 1164
  uint8_t reserved1168[12];          // 1168
  VAdvanceStateProc advanceState;    // 1180
  uint8_t reserved1184[64];          // 1184
} ExportRecord;

// Selectors of the entry point.
enum {
  kSelectorAbout = 0,
  kSelectorStart = 1,
  kSelectorContinue = 2,
  kSelectorFinish = 3,
  kSelectorPrepare = 4
};

// Result codes.
enum {
  kResultOk = 0,
  kResultCancelled = 1,
  kResultBadMode = -30201,
  kResultMemFull = -108
};

// Image modes.
enum {
  kModeBitmap = 0,
  kModeGrayscale = 1,
  kModeIndexed = 2,
  kModeRGB = 3,
  kModeCMYK = 4,
  kModeHSL = 5,
  kModeHSB = 6,
  kModeMultichannel = 7,
  kModeDuotone = 8,
  kModeLab = 9,
  kModeGray16 = 10,
  kModeRGB48 = 11
};

typedef void(VNTR_CALL* VEntryPoint)(int16_t selector, ExportRecord* record, int32_t* data, int16_t* result);
// Hands the plug-in an automation script before Start; null or "" means interactive.
typedef void(VNTR_CALL* VSetDialogScript)(const char* text);
// How the last scripted dialog run ended (optional export "DialogScriptOutcome").
enum VScriptOutcome { kScriptRan = 0, kScriptValueRefused = 1, kScriptLineFailed = 2, kScriptNoDisplay = 3,
                      kScriptUnknownChoice = 4 };
typedef int32_t(VNTR_CALL* VDialogScriptOutcome)(void);

// The network printer list kept in the plug-in's settings, for hosts that edit it without the
// print dialog ("ListNetworkPrinters", "EditNetworkPrinters"). Texts are passed with their
// lengths: names are kept byte for byte. Both return kPrintersDone, or kPrintersRefused after
// the plug-in told the user why (a message on its user interface).
enum { kPrintersDone = 0, kPrintersRefused = 1 };
enum { kPrinterAdd = 1, kPrinterRemove = 2 };
typedef void(VNTR_CALL* VPrinterEntryProc)(const char* name, uint32_t nameLength, const char* address,
                                           uint32_t addressLength, void* context);
// Calls `each` for every listed printer, in list order.
typedef int32_t(VNTR_CALL* VListNetworkPrinters)(VPrinterEntryProc each, void* context);
// Adds (name and address, through the printer entry dialog's rules) or removes (the listed
// printer of that name: the same bytes, else the one name equal ignoring case and surrounding
// blanks) one printer, loading, changing and saving the settings in one step that no other
// process's save can come between. `confirm` answers the dialogs' questions (nonzero: yes).
typedef int32_t(VNTR_CALL* VEditNetworkPrinters)(int32_t action, const char* name, const char* address,
                                                 int32_t confirm);

}  // extern "C"
