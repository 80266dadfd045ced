// The channel a proof's job goes through: a plain file the proof owns, opened without asking
// anyone, with the image encoding of the channel the user chose (so the proof's bytes are the
// print's bytes).
#pragma once
#include <cstdio>
#include <string>

#include "output/BaseOutput.h"

namespace vantor {

class CProofOutput : public CBaseOutput {
 public:
  CProofOutput(std::string path, bool ascii);
  ~CProofOutput() override;

  int OpenOutput() override;
  int WriteOutput(const void* data, int length, CProgressDlg* progress) override;
  void CloseOutput() override;
  // False when a write or the close failed: the file is incomplete.
  bool Complete() const { return !m_bFailed; }

 private:
  std::string m_strPath;
  std::FILE* m_file = nullptr;
  bool m_bFailed = false;
};

}  // namespace vantor
