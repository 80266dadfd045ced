// The print job: Start (dialog, prolog, page setup, first request), Continue (the row loop)
// and Finish (trailer and close). The job's bytes are, in order: the substituted prolog, the
// model's page setup, the image data band by band (inside a band each plane's rows in turn
// unless interleaved), the end-of-data byte when packed, the ASCII85 end when encoded, and the
// trailer.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "framework/Dialog.h"
#include "framework/Fixed.h"
#include "framework/Numbers.h"
#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/BaseOutput.h"
#include "output/ProgressDlg.h"
#include "platform/Platform.h"
#include "plugin/PrintPlugInApp.h"
#include "postscript/BandLimits.h"
#include "postscript/PageMarks.h"
#include "postscript/PostScriptStrings.h"
#include "postscript/PrologTemplate.h"
#include "printers/BasePrinter.h"
#include "printers/PrinterContext.h"

namespace vantor {

// Image data is handed to the channel in pieces of about this size.
constexpr size_t kJobOutputBytes = 256u << 10;

namespace {

// The host's abort procedure reaches the channels while they wait, for one host call (the
// record and its callbacks are valid only then).
class HostAbortScope {
 public:
  explicit HostAbortScope(const ExportRecord* record) {
    const VAbortProc hostAbort = record ? record->abortProc : nullptr;
    CBaseOutput::SetHostAbortCheck([hostAbort] { return hostAbort && hostAbort(); });
  }
  ~HostAbortScope() { CBaseOutput::SetHostAbortCheck(nullptr); }
  HostAbortScope(const HostAbortScope&) = delete;
  HostAbortScope& operator=(const HostAbortScope&) = delete;
};

}  // namespace

// Every way out of Start that does not begin the job leaves an empty request: the dialog's
// preview asks the host for rows too, and a request left behind would look like a job.
void CPrintPlugInApp::OnStart() {
  HostAbortScope abortScope(m_pRecord);
  StartJob();
  if (!m_bJobStarted) SetEmptyRequest();
}

// --- Start ----------------------------------------------------------------------------------

void CPrintPlugInApp::StartJob() {
  SetEmptyRequest();
  m_bJobStarted = false;
  m_jobOutput.Clear();
  if (!m_pRecord) return;
  const ExportRecord& record = *m_pRecord;

  // An earlier job that never reached Finish leaves nothing behind.
  CloseProgress();
  ClearRegistries();
  m_pDialog.reset();
  m_bAborted = false;
  m_bEndOfDataSent = false;
  m_nCurrentRow = 0;
  m_nRowsWritten = 0;
  m_geometry = OutputGeometry{};

  m_nPlanes = PlanesForMode(record.imageMode);
  if (m_nPlanes < 0) {
    m_nResult = kResultBadMode;
    return;
  }
  // The row buffers come from Prepare (and are freed with the registries).
  if (!m_pRowEncoder) {
    m_nResult = kResultMemFull;
    return;
  }

  // What the models need to know about the job, before the dialog shows them.
  PrinterContext& context = CurrentPrinterContext();
  context.nImageMode = record.imageMode;
  context.bValidatingForPrint = false;
  SetMetric(platform::IsMetricMeasure());

  if (RunPrintDialog() != IDOK) {
    FreeRegistries();
    m_pDialog.reset();
    return;
  }
  if (!m_pCurrentChannel || !m_pCurrentModel) {
    ShowMessage("Choose an output channel and a printer model before printing.");
    FreeRegistries();
    m_pDialog.reset();
    m_nResult = kResultCancelled;
    return;
  }
  if (!PrepareJob()) {
    FreeRegistries();
    m_pDialog.reset();
    return;
  }

  CBaseOutput& channel = *m_pCurrentChannel;
  {
    const std::string prolog = BuildJobProlog();
    // A network printer or a FIFO may keep the open waiting; the host's abort procedure ends
    // that wait (HostAbortScope).
    const bool opened = channel.OpenOutput();
    if (opened) {
      WriteJobHead(prolog);
      if (m_bAborted) return;  // the channel is closed and has told the user; no settings saved
    } else {
      if (!channel.IsCancelled()) channel.ReportOpenError();
      channel.ClearCancelled();
    }
  }
  SaveSettings(m_dialogSettings);
  if (!channel.IsOpen()) return;  // not opened or cancelled: empty request, result 0
  RequestFirstRow();
  m_bJobStarted = true;
}

// The output size, the band layout and the checks that must pass before any byte is sent.
bool CPrintPlugInApp::PrepareJob() {
  const ExportRecord& record = *m_pRecord;
  CBasePrinter& model = *m_pCurrentModel;

  // A resolution that cannot be printed is treated as a missing one, and the user told.
  m_nHResFixed = IsPrintableResolution(record.imageHRes) ? record.imageHRes : kDefaultResolutionFixed;
  m_nVResFixed = IsPrintableResolution(record.imageVRes) ? record.imageVRes : kDefaultResolutionFixed;
  if (m_nHResFixed != record.imageHRes || m_nVResFixed != record.imageVRes)
    ShowMessage("The image's resolution (" + FormatGeneral(FixedToDouble(record.imageHRes)) + " x " +
                FormatGeneral(FixedToDouble(record.imageVRes)) +
                " pixels per inch) cannot be printed. It prints at 72 pixels per inch, as an image without one.");

  OutputSizeInputs size;
  size.scale = m_printSettings.dScale;
  size.imageWidth = record.imageSize.h;
  size.imageHeight = record.imageSize.v;
  size.imageHResFixed = m_nHResFixed;
  size.imageVResFixed = m_nVResFixed;
  size.modelResolution = model.GetResolution().cx;
  size.fastPreview = model.IsFastPreview();
  m_geometry = ComputeOutputSize(size);

  // The dialog counts copies in whole device pixels; no more are sent than fit the imageable
  // area in points, where the printer lays them out (the rest would be cut off).
  if (m_printSettings.bReplicate) {
    const bool landscape = m_printSettings.bLandscape != 0;
    MediaBox extent{0, 0, 0, 0};
    model.GetImageableExtent(extent, landscape);
    const double scale = m_printSettings.dScale;
    const double width = 72.0 * scale * record.imageSize.h / FixedToDouble(m_nHResFixed);
    const double height = 72.0 * scale * record.imageSize.v / FixedToDouble(m_nVResFixed);
    const double gap = 72.0 * (m_bMetric ? m_printSettings.dSeparation / 25.4 : m_printSettings.dSeparation);
    m_printSettings.nColumns = static_cast<int16_t>(
        std::min<int>(m_printSettings.nColumns, CopiesThatFit(extent[3], width, gap)));
    m_printSettings.nRows = static_cast<int16_t>(
        std::min<int>(m_printSettings.nRows, CopiesThatFit(extent[1], height, gap)));
  }

  // One pass with all planes only when the prolog reads the image in one piece.
  m_bCompress = model.IsCompressImageData();
  m_bInterleaved = m_printSettings.nRows * m_printSettings.nColumns == 1 && !m_bCompress;
  m_nPlanesPerPass = m_bInterleaved ? m_nPlanes : 1;

  // A row the prolog cannot hold in one string would make the printer fail mid-job.
  if (const std::optional<std::string> message =
          CheckRowFitsPrologStrings(m_geometry.outputWidth, m_nPlanesPerPass)) {
    ShowMessage(*message);
    m_nResult = kResultCancelled;
    return false;
  }
  m_nRowsPerBand = RowsPerBand(m_geometry.outputWidth, m_nPlanesPerPass, m_geometry.outputHeight);
  if (m_nRowsPerBand < 0) {
    m_nResult = kResultMemFull;
    return false;
  }

  // The rows must fit the buffers Prepare made; a host that changed the image since then is
  // told so before anything is opened.
  try {
    m_pRowEncoder->StartJob(JobRowFormat(m_pCurrentChannel->IsAscii() != 0));
  } catch (const std::invalid_argument&) {
    ShowMessage("The image is larger than the host announced when the print began. Print again.");
    m_nResult = kResultCancelled;
    return false;
  }
  return true;
}

std::string CPrintPlugInApp::BuildJobProlog() {
  const ExportRecord& record = *m_pRecord;
  CBasePrinter& model = *m_pCurrentModel;
  const bool landscape = m_printSettings.bLandscape != 0;

  PrologInputs in;
  // The document name: the characters after the length byte, up to the terminating zero.
  const char* name = reinterpret_cast<const char*>(record.filename) + 1;
  in.documentName.assign(name, strnlen(name, sizeof record.filename - 1));
  in.imageMode = record.imageMode;
  in.imageWidth = record.imageSize.h;
  in.imageHeight = record.imageSize.v;
  in.imageHRes = FixedToDouble(m_nHResFixed);
  in.imageVRes = FixedToDouble(m_nVResFixed);
  in.scale = m_printSettings.dScale;
  MediaBox box{0, 0, 0, 0};
  model.GetPageBox(box, landscape);
  in.paperBox = PageBox{box[0], box[1], box[2], box[3]};
  MediaBox extent{0, 0, 0, 0};
  model.GetImageableExtent(extent, landscape);
  in.imageableExtent = PageBox{extent[0], extent[1], extent[2], extent[3]};
  // The settings record keeps the imageable rectangle of the job's medium and orientation.
  model.GetImageableRect(landscape);
  in.landscape = landscape;
  in.copies = m_printSettings.nCopies;
  in.outputWidth = m_geometry.outputWidth;
  in.outputHeight = m_geometry.outputHeight;
  in.asciiData = m_pCurrentChannel->IsAscii() != 0;
  in.compressImageData = m_bCompress;
  in.prologFlagOn = model.IsPrologFlagOn();
  in.calibratedRgb = model.IsCalibratedRGB();
  in.centerImages = m_printSettings.bCenter != 0;
  in.rows = m_printSettings.nRows;
  in.columns = m_printSettings.nColumns;
  in.separation = m_printSettings.dSeparation;
  in.metric = m_bMetric;
  in.productName = model.GetDisplayName();
  std::copy(std::begin(record.monitor), std::end(record.monitor), in.monitor.begin());

  const PrologFieldTable fields =
      FillPrologFields(in, m_prologClock, [&model](PrologFieldTable& t) { model.AdjustPrologFields(t); });
  if (record.imageMode == kModeIndexed) {
    // A 7-bit channel gets the palette as text, like the image data.
    const std::string palette = in.asciiData ? BuildHexPaletteBlock(record.redLUT, record.greenLUT, record.blueLUT)
                                             : BuildPaletteBlock(record.redLUT, record.greenLUT, record.blueLUT);
    return BuildProlog(fields, &palette);
  }
  return BuildProlog(fields, nullptr);
}

// The channel is open: the progress dialog, the prolog and the model's page setup.
void CPrintPlugInApp::WriteJobHead(const std::string& prolog) {
  m_pProgress = std::make_unique<CProgressDlg>();
  Ui().ShowModeless(*m_pProgress);
  Ui().Refresh(*m_pProgress);

  CBaseOutput& channel = *m_pCurrentChannel;
  bool written = Write(prolog.data(), prolog.size());
  if (written) {
    m_pCurrentModel->BuildPageSetup();
    const std::string setup = m_pCurrentModel->GetPageSetup();
    // A job without its page setup would print with the wrong media and options: a failed
    // setup write ends the job like a failed prolog write.
    written = Write(setup.data(), setup.size());
  }
  if (!written) {
    m_bAborted = true;
    channel.Discard();
    channel.CloseOutput();
    m_nResult = kResultCancelled;
  }
}

// How every row of this job is converted and encoded.
RowFormat CPrintPlugInApp::JobRowFormat(bool ascii85) const {
  RowFormat format;
  format.imageMode = m_pRecord->imageMode;
  format.planesPerPass = m_nPlanesPerPass;
  format.outputWidth = m_geometry.outputWidth;
  format.reduceWidth = m_geometry.ReducesWidth();
  format.horizontalStep = m_geometry.horizontalStep;
  format.pack = m_bCompress;
  format.ascii85 = ascii85;
  return format;
}

void CPrintPlugInApp::RequestFirstRow() {
  ExportRecord& record = *m_pRecord;
  // The channel decides the image encoding now that it is open.
  m_bAscii = m_pCurrentChannel->IsAscii() != 0;
  m_pRowEncoder->StartJob(JobRowFormat(m_bAscii));  // checked in PrepareJob; also clears the ASCII85 state
  m_jobOutput.Clear();
  m_jobOutput.Reserve(std::max<size_t>(kJobOutputBytes, 2 * m_pRowEncoder->MaxEncodedRow()));
  // Rows that need work are encoded on the job output's worker while this thread takes the
  // next rows from the host; plain rows are only copied, here.
  const RowFormat format = JobRowFormat(m_bAscii);
  const bool work = format.pack || format.ascii85 || format.reduceWidth || record.imageMode == kModeBitmap ||
                    record.imageMode == kModeGray16 || record.imageMode == kModeRGB48;
  const size_t width = static_cast<size_t>(record.imageSize.h);
  const size_t hostRow = record.imageMode == kModeBitmap ? (width + 7) / 8
                         : width * static_cast<size_t>(m_nPlanesPerPass) *
                               (record.imageMode == kModeGray16 || record.imageMode == kModeRGB48 ? 2 : 1);
  m_jobOutput.StartRows(*m_pRowEncoder, hostRow, work);

  record.loPlane = 0;
  record.hiPlane = static_cast<int16_t>(m_nPlanesPerPass - 1);
  m_nRowsWritten = 0;
  m_nCurrentRow = 0;
  StartBand();
  RequestSourceRow();
}

// --- Continue -------------------------------------------------------------------------------

void CPrintPlugInApp::OnContinue() {
  if (!m_pRecord) return;
  HostAbortScope abortScope(m_pRecord);
  ExportRecord& record = *m_pRecord;
  if (!m_pCurrentChannel || !m_pRowEncoder || m_bAborted || !m_bJobStarted) {
    SetEmptyRequest();  // no job running
    return;
  }
  CBaseOutput& channel = *m_pCurrentChannel;
  if (!channel.IsOpen()) {
    // The channel closed itself after a failure it has reported: the job failed.
    StopJob();
    return;
  }

  for (;;) {
    const bool hostAborts = record.abortProc && record.abortProc();
    if (hostAborts || (m_pProgress && m_pProgress->IsAbort())) {
      StopJob();
      return;
    }
    if (m_nCurrentRow >= m_geometry.outputHeight) break;  // everything is sent
    if (!record.data) {
      ShowMessage("The host delivered no image data. The print job is stopped.");
      StopJob();
      return;
    }
    // A failed row is requested again: the next call offers it once more.
    if (!SendRow()) break;
    if (!record.advanceState || m_nResult != kResultOk || m_nCurrentRow >= m_geometry.outputHeight) break;
  }

  if (m_nCurrentRow < m_geometry.outputHeight) return;
  // Every row is encoded: the held bytes (with the end-of-data mark when packed) go out now,
  // so that a write the channel refuses is offered again on the next call, as a refused row
  // is, instead of failing the job at Finish.
  // The worker's last rows first: then the encoder is this thread's again.
  const bool drained = m_jobOutput.Drain([this](const void* data, size_t length) { return Write(data, length); });
  if (drained && m_bCompress && !m_bEndOfDataSent && Emit(m_pRowEncoder->EncodeEndOfData())) m_bEndOfDataSent = true;
  if (!drained || (m_bCompress && !m_bEndOfDataSent) || !FlushJobOutput()) {
    VRect16& rect = record.theRect;
    rect.top = static_cast<int16_t>(m_geometry.SourceRow(m_geometry.outputHeight - 1));
    rect.bottom = static_cast<int16_t>(rect.top + 1);
    rect.left = 0;
    rect.right = record.imageSize.h;
  } else {
    RequestSourceRow();  // nothing more
  }
}

// A cancelled or failed job: nothing of it is kept or printed (the file channel removes its
// temporary file, the spooler cancels the document, the port ends the device's job).
void CPrintPlugInApp::StopJob() {
  m_bAborted = true;
  m_jobOutput.Clear();
  if (m_pCurrentChannel) {
    m_pCurrentChannel->Discard();
    m_pCurrentChannel->CloseOutput();
  }
  SetEmptyRequest();
  m_nResult = kResultCancelled;
}

bool CPrintPlugInApp::SendRow() {
  ExportRecord& record = *m_pRecord;
  // What is encoded goes out first: when the channel refuses it, this row is not taken and is
  // offered again as it is.
  if (!m_jobOutput.SubmitRow(static_cast<const uint8_t*>(record.data),
                             [this](const void* data, size_t length) { return Write(data, length); }))
    return false;
  const bool lastOfBand = m_nCurrentRow + 1 == m_nBandEnd;

  AdvanceAfterRow(lastOfBand);
  const int32_t passes = m_bInterleaved ? 1 : m_nPlanes;
  if (record.progressProc) record.progressProc(m_nRowsWritten, m_geometry.outputHeight * passes);
  if (record.advanceState) m_nResult = record.advanceState();
  return true;
}

void CPrintPlugInApp::AdvanceAfterRow(bool lastOfBand) {
  ExportRecord& record = *m_pRecord;
  ++m_nCurrentRow;
  ++m_nRowsWritten;
  if (lastOfBand) {
    if (m_bInterleaved) {
      StartBand();
    } else {
      ++record.loPlane;
      ++record.hiPlane;
      if (record.loPlane >= m_nPlanes) {
        record.loPlane = 0;
        record.hiPlane = 0;
        StartBand();
      } else {
        m_nCurrentRow = m_nBandStart;  // the same band again, for the next plane
      }
    }
  }
  RequestSourceRow();
}

void CPrintPlugInApp::StartBand() {
  m_nBandStart = m_nCurrentRow;
  m_nBandEnd = std::min(m_nBandStart + m_nRowsPerBand, m_geometry.outputHeight);
}

void CPrintPlugInApp::RequestSourceRow() {
  VRect16& rect = m_pRecord->theRect;
  if (m_nCurrentRow >= m_geometry.outputHeight) {
    rect = VRect16{0, 0, 1, 0};  // no width: nothing more
    return;
  }
  rect.top = static_cast<int16_t>(m_geometry.SourceRow(m_nCurrentRow));
  rect.bottom = static_cast<int16_t>(rect.top + 1);
  rect.left = 0;
  rect.right = m_pRecord->imageSize.h;
}

bool CPrintPlugInApp::Write(const void* data, size_t length) {
  return m_pCurrentChannel->WriteOutput(data, static_cast<int>(length), m_pProgress.get()) != 0;
}

bool CPrintPlugInApp::Emit(std::span<const uint8_t> bytes) {
  if (m_jobOutput.Free() < bytes.size() && !FlushJobOutput()) return false;
  if (m_jobOutput.Free() < bytes.size()) return Write(bytes.data(), bytes.size());
  m_jobOutput.Append(bytes);
  return true;
}

bool CPrintPlugInApp::FlushJobOutput() {
  return m_jobOutput.Flush([this](const void* data, size_t length) { return Write(data, length); });
}

// --- Finish ---------------------------------------------------------------------------------

void CPrintPlugInApp::OnFinish() {
  HostAbortScope abortScope(m_pRecord);
  SetEmptyRequest();
  const bool started = m_bJobStarted;
  m_bJobStarted = false;
  if (CBaseOutput* channel = m_pCurrentChannel; channel && started) {
    // A cancel that arrives after the last row still cancels: the job is not completed.
    const bool cancelled = (m_pRecord && m_pRecord->abortProc && m_pRecord->abortProc()) ||
                           (m_pProgress && m_pProgress->IsAbort());
    if (channel->IsOpen() && (m_nCurrentRow < m_geometry.outputHeight || cancelled)) {
      // The host stopped early or the user cancelled: an incomplete job is not kept.
      m_jobOutput.Clear();
      channel->Discard();
      channel->CloseOutput();
      if (cancelled) m_nResult = kResultCancelled;
    } else if (channel->IsOpen()) {
      const bool written = WriteJobEnd();
      if (!written) channel->Discard();
      channel->CloseOutput();
      if (!written) m_nResult = kResultCancelled;
    } else if (!m_bAborted) {
      // Closed by itself after a failure (the spooler lost the queue): not a printed job.
      m_nResult = kResultCancelled;
    }
    // A channel that told the user about a failure (a file that could not be completed) marks
    // itself cancelled: the job did not succeed.
    if (channel->IsCancelled()) {
      m_nResult = kResultCancelled;
      channel->ClearCancelled();
    }
  }
  CloseProgress();
  FreeRegistries();
  m_pDialog.reset();
}

bool CPrintPlugInApp::WriteJobEnd() {
  // The worker's last rows first: then the encoder is this thread's again.
  if (!m_jobOutput.Drain([this](const void* data, size_t length) { return Write(data, length); })) {
    m_jobOutput.Clear();
    return false;
  }
  bool written = true;
  if (m_bCompress && !m_bEndOfDataSent) {
    written = Emit(m_pRowEncoder->EncodeEndOfData());
    m_bEndOfDataSent = written;
  }
  if (written && m_bAscii) written = Emit(m_pRowEncoder->FinishAscii85());
  const std::string trailer = LoadString(kStringTrailer);
  if (written) written = Emit({reinterpret_cast<const uint8_t*>(trailer.data()), trailer.size()});
  if (written) written = FlushJobOutput();
  m_jobOutput.Clear();
  return written;
}

void CPrintPlugInApp::CloseProgress() {
  if (!m_pProgress) return;
  Ui().HideModeless(*m_pProgress);
  m_pProgress.reset();
}

void CPrintPlugInApp::SetMetric(bool metric) {
  m_bMetric = metric;
  CurrentPrinterContext().bMetric = metric;
}

}  // namespace vantor
