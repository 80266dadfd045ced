// The print plug-in's application object: answers About with the about box, Prepare with the
// memory negotiation and the row buffers, and Start, Continue and Finish with the print job.
#pragma once
#include <cstdint>
#include <memory>

#include "plugin/ExportModuleApp.h"
#include "postscript/RowEncoder.h"

namespace vantor {

// A colour as the Windows API writes it: 0x00BBGGRR.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16);
}

class CPrintPlugInApp : public CExportModuleApp {
 public:
  // Memory the job needs besides four bytes a pixel of one row: 2 x 65535 + 65536 bytes.
  static constexpr int32_t kBaseMemoryNeed = 2 * 65535 + 65536;
  // Largest number of bytes the prolog reads into one string.
  static constexpr int32_t kMaximumChunk = 65535;

  // Sets the dialogs' colours (light grey, black text), then the base start-up.
  bool InitInstance() override;

  void OnAbout() override;
  void OnPrepare() override;
  void OnStart() override;
  void OnContinue() override;
  void OnFinish() override;

  // Memory the job needs for an image `width` pixels wide.
  static int32_t MemoryNeed(int width);

  // Dialog colours the views use, set by InitInstance.
  uint32_t m_crDialogBackground = Rgb(255, 255, 255);
  uint32_t m_crDialogText = Rgb(0, 0, 0);

  // Fixed at Prepare.
  int32_t m_nMaxChunk = kMaximumChunk;
  // The three row buffers (conversion, packing, ASCII85) with their encoder, made at Prepare
  // for the image's width and planes and kept until the job's buffers are freed.
  std::unique_ptr<RowEncoder> m_pRowEncoder;

 protected:
  // Asks the host for nothing more: theRect all zero.
  void SetEmptyRequest();
};

}  // namespace vantor
