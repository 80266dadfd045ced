// The print plug-in's application object: answers About with the about box, Prepare with the
// memory negotiation and the row buffers, and Start, Continue and Finish with the print job.
// For the main dialog it is the DialogHost: the registries of channels and models, the port
// list and the settings file.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "plugin/ExportModuleApp.h"
#include "plugin/JobOutput.h"
#include "plugin/NamedEntry.h"
#include "postscript/OutputGeometry.h"
#include "postscript/PrintSettings.h"
#include "postscript/PrologFields.h"
#include "postscript/RowEncoder.h"
#include "ui/DialogHost.h"
#include "ui/DialogSettings.h"

namespace vantor {

class CProgressDlg;

// A colour as the Windows API writes it: 0x00BBGGRR.
constexpr uint32_t PackRgb(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16);
}

class CPrintPlugInApp : public CExportModuleApp, public DialogHost {
 public:
  // Memory the job needs besides four bytes a pixel of one row: 2 x 65535 + 65536 bytes.
  static constexpr int32_t kBaseMemoryNeed = 2 * 65535 + 65536;
  // Largest number of bytes the prolog reads into one string.
  static constexpr int32_t kMaximumChunk = 65535;
  // The model the dialog shows when no settings were loaded: "Vantor Lumo".
  static constexpr int kDefaultModelNameId = 192;

  CPrintPlugInApp();
  ~CPrintPlugInApp() override;

  // Sets the dialogs' colours (light grey, black text), then the base start-up.
  bool InitInstance() override;

  void OnAbout() override;
  void OnPrepare() override;
  void OnStart() override;
  void OnContinue() override;
  void OnFinish() override;

  // Memory the job needs for an image `width` pixels wide.
  static int32_t MemoryNeed(int width);

  // --- Registries ----------------------------------------------------------------------------
  // One object of every channel and model class, each in a named entry; models get `owner`
  // (the main dialog) as their owner window. An object that cannot be made is skipped.
  void BuildRegistries(Dialog* owner);
  // Clears the current channel and model, releases the row buffers and deletes every entry.
  void FreeRegistries();

  // --- DialogHost ------------------------------------------------------------------------------
  void GetModelNames(std::vector<std::string>& list) override;
  int GetChannelNames(std::vector<std::string>& list) override;
  CBaseOutput* SelectChannel(const std::string& name) override;
  CBasePrinter* SelectModel(Dialog& dialog, const std::string& name) override;
  void FillPorts(ControlSet& controls, int comboId, std::string& port) override;
  void GetPortsOf(const std::string& channelName, std::vector<std::string>& list) override;
  int GetDefaultModelNameId() const override { return kDefaultModelNameId; }
  CBaseOutput* CurrentChannel() const override { return m_pCurrentChannel; }
  CBasePrinter* CurrentModel() const override { return m_pCurrentModel; }
  void LoadSettings(Dialog& dialog, DialogSettings& settings) override;
  void SetMetric(bool metric) override;
  bool IsMetric() const override { return m_bMetric; }
  ExportRecord* Record() const override { return m_pRecord; }
  void SetResult(int16_t result) override { m_nResult = result; }
  bool WriteProofJob(const PrintSettings& settings, const std::string& path, std::string& error) override;

  // --- Settings file -------------------------------------------------------------------------
  // Writes the dialog's remembered values and every object's record (replacing the file as a
  // whole, so a failed save leaves the previous file intact), then hands the custom size texts
  // to the current model. A failure is shown to the user; the job goes on.
  void SaveSettings(const DialogSettings& settings);

  // False when the settings file was found unusable at load (unreadable, damaged beyond
  // reading, a device): nothing is written to it during this job.
  bool m_bSettingsMayBeSaved = true;

  const ChannelRegistry& Channels() const { return m_channels; }
  const ModelRegistry& Models() const { return m_models; }

  // Dialog colours the views use, set by InitInstance.
  uint32_t m_crDialogBackground = PackRgb(255, 255, 255);
  uint32_t m_crDialogText = PackRgb(0, 0, 0);

  // Fixed at Prepare.
  int32_t m_nMaxChunk = kMaximumChunk;
  // The three row buffers (conversion, packing, ASCII85) with their encoder, made at Prepare
  // for the image's width and planes and kept until the job's buffers are freed.
  std::unique_ptr<RowEncoder> m_pRowEncoder;

  // Where the prolog's creation date and time come from (tests give a fixed time).
  PrologClock m_prologClock = LocalTimeNow;

  // --- Job state, reset at Start --------------------------------------------------------------
  PrintSettings m_printSettings;   // the dialog's values for this job
  DialogSettings m_dialogSettings; // what the settings file stores for the dialog
  OutputGeometry m_geometry;       // pixels actually sent
  int32_t m_nHResFixed = 0;        // the image's resolutions as the job uses them (16.16 ppi)
  int32_t m_nVResFixed = 0;
  bool m_bInterleaved = false;     // every row request carries all planes
  int m_nPlanes = 1;               // planes per pixel of the image mode
  int m_nPlanesPerPass = 1;
  int32_t m_nRowsPerBand = 1;
  int32_t m_nBandStart = 0;
  int32_t m_nBandEnd = 0;
  int32_t m_nCurrentRow = 0;       // next output row to send
  int32_t m_nRowsWritten = 0;      // over all passes, for the progress
  bool m_bAscii = false;           // the channel wants ASCII85 image data
  bool m_bAborted = false;
  bool m_bCompress = false;        // the model packs the image data
  bool m_bEndOfDataSent = false;
  JobOutput m_jobOutput;           // encoded image data not yet handed to the channel
  bool m_bJobStarted = false;      // Start opened the channel and asked for the first row

 protected:
  // Runs the main dialog modally for one job, with the registries built for it (the dialog is
  // the models' owner window and lives until the registries are freed). On IDOK the job's
  // values are in m_printSettings and m_dialogSettings.
  virtual int RunPrintDialog();

  // Asks the host for nothing more: theRect all zero.
  void SetEmptyRequest();
  // Clears the current channel and model and deletes every entry; the row buffers stay.
  void ClearRegistries();

  ChannelRegistry m_channels;
  ModelRegistry m_models;
  CBaseOutput* m_pCurrentChannel = nullptr;  // borrowed from m_channels
  CBasePrinter* m_pCurrentModel = nullptr;   // borrowed from m_models
  bool m_bMetric = false;
  std::unique_ptr<Dialog> m_pDialog;         // the main dialog of the running job
  std::unique_ptr<CProgressDlg> m_pProgress; // shown from the prolog write to Finish
  // Every object's record as it was right after the settings were loaded (empty when none were).
  std::vector<std::string> m_loadedSettingsRecords;

 private:
  void StartJob();
  // Ends a cancelled or failed job: discards the channel's output and closes it, result 1.
  void StopJob();
  // Start, after the dialog closed with Print: false when the job ends here (result set).
  bool PrepareJob();
  RowFormat JobRowFormat(bool ascii85) const;
  void WriteJobHead(const std::string& prolog);
  void RequestFirstRow();
  // Continue: one row taken from the host, encoded and written; true when it was written.
  bool SendRow();
  void AdvanceAfterRow(bool lastOfBand);
  void RequestSourceRow();
  void StartBand();
  // Writes through the current channel with the progress dialog.
  bool Write(const void* data, size_t length);
  // Adds image data to the job output, writing what is held first when it lacks room.
  // False when that write failed (nothing added).
  bool Emit(std::span<const uint8_t> bytes);
  // Writes the held image data; false (kept) when the channel refused it.
  bool FlushJobOutput();
  // The end of a complete job: the end-of-data mark when packed, the ASCII85 end, the trailer
  // and every byte still held; false when a write failed.
  bool WriteJobEnd();
  void CloseProgress();
  std::string BuildJobProlog();
  // The file `ours` with the records of `stored` wherever this job left a record unchanged.
  std::string MergeWithStoredSettings(const std::string& ours, const std::string& stored) const;
};

}  // namespace vantor
