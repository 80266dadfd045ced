/*
 * Writes the proof's bytes to a file it owns, latching failures in a flag that outlives the close.
 */
#include "plugin/ProofOutput.h"

namespace vantor {

CProofOutput::CProofOutput(std::string path, bool ascii) : m_strPath(std::move(path)) { m_bAscii = ascii ? 1 : 0; }

CProofOutput::~CProofOutput() { CloseOutput(); }

int CProofOutput::OpenOutput() {
  m_file = std::fopen(m_strPath.c_str(), "wb");
  m_bOpen = m_file ? 1 : 0;
  m_bFailed = !m_file;
  return m_bOpen;
}

int CProofOutput::WriteOutput(const void* data, int length, CProgressDlg*) {
  if (!m_file || length < 0) return 0;
  // Zero length succeeds without reading `data`; a short write counts as failure.
  if (length > 0 && std::fwrite(data, 1, static_cast<size_t>(length), m_file) != static_cast<size_t>(length)) {
    m_bFailed = true;
    return 0;
  }
  return 1;
}

void CProofOutput::CloseOutput() {
  // Buffered bytes may fail only here; the null test makes repeated closing harmless.
  if (m_file && std::fclose(m_file) != 0) m_bFailed = true;
  m_file = nullptr;
  m_bOpen = 0;
}

}  // namespace vantor
