// The proof's job: while the main dialog is open, the job Print would send is written into a
// file through the same steps as the print (output size, prolog, the model's page setup, the
// image rows from the host, the trailer), only through the proof's own channel. The job state it
// borrows is put back afterwards; the print sets it anew at Start anyway.
#include "output/ProgressDlg.h"
#include "plugin/PrintPlugInApp.h"
#include "plugin/ProofOutput.h"

namespace vantor {
namespace {

// Calls `restore` when the scope ends, however it ends.
template <class F>
class AtExit {
 public:
  explicit AtExit(F f) : f_(std::move(f)) {}
  ~AtExit() { f_(); }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  F f_;
};

}  // namespace

bool CPrintPlugInApp::WriteProofJob(const PrintSettings& settings, const std::string& path, std::string& error) {
  if (!m_pRecord || !m_pCurrentModel || !m_pCurrentChannel || !m_pRowEncoder) {
    error = "Choose an output channel and a printer model before asking for a proof.";
    return false;
  }
  ExportRecord& record = *m_pRecord;
  if (!record.advanceState) {
    error = "The host cannot hand over the image while the dialog is open, so no proof can be made.";
    return false;
  }

  CProofOutput channel(path, m_pCurrentChannel->IsAscii() != 0);
  CBaseOutput* const chosen = m_pCurrentChannel;
  const PrintSettings printSettings = m_printSettings;
  const OutputGeometry geometry = m_geometry;
  const VRect16 request = record.theRect;
  const int16_t loPlane = record.loPlane, hiPlane = record.hiPlane;
  const int16_t result = m_nResult;
  const int planes = m_nPlanes;
  const AtExit restore([&] {
    CloseProgress();
    m_pCurrentChannel = chosen;
    m_printSettings = printSettings;
    m_geometry = geometry;
    m_bAborted = false;
    m_bEndOfDataSent = false;
    m_bJobStarted = false;
    m_jobOutput.Clear();
    m_nCurrentRow = 0;
    m_nRowsWritten = 0;
    m_nResult = result;
    m_nPlanes = planes;
    record.theRect = request;
    record.loPlane = loPlane;
    record.hiPlane = hiPlane;
  });
  m_pCurrentChannel = &channel;
  m_printSettings = settings;
  m_nPlanes = PlanesForMode(record.imageMode);
  m_bAborted = false;
  m_bEndOfDataSent = false;
  m_nResult = kResultOk;

  // The checks and the head of the job, as Start does them for the print.
  if (!PrepareJob()) {
    // PrepareJob has said why, except for a job too large for memory.
    error = m_nResult == kResultMemFull ? "There is not enough memory to make the proof." : std::string();
    return false;
  }
  const std::string prolog = BuildJobProlog();
  if (!channel.OpenOutput()) {
    error = "The proof's job file " + path + " could not be created.";
    return false;
  }
  WriteJobHead(prolog);
  if (m_bAborted) {
    error = "The proof's job file " + path + " could not be written.";
    return false;
  }

  // The image rows, pulled from the host as the print's Continue does.
  m_bJobStarted = true;
  RequestFirstRow();
  m_nResult = record.advanceState();
  if (m_nResult == kResultOk) OnContinue();
  if (!channel.Complete()) {
    error = "The proof's job file " + path + " could not be written.";
    return false;
  }
  if (m_bAborted) {
    error = "The proof was cancelled.";
    return false;
  }
  if (m_nResult != kResultOk || m_nCurrentRow < m_geometry.outputHeight) {
    error = "The image could not be read for the proof (the host's error " + std::to_string(m_nResult) + ").";
    return false;
  }

  // The end of the job.
  const bool written = WriteJobEnd();
  channel.CloseOutput();
  if (!written || !channel.Complete()) {
    error = "The proof's job file " + path + " could not be written.";
    return false;
  }
  return true;
}

}  // namespace vantor
