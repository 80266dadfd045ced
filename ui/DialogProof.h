// The proof of the job the main dialog would print: the job is written by the application
// (DialogHost::WriteProofJob) into a private temporary folder and rendered there by Ghostscript.
// The folder and everything in it go when the proof object does.
#pragma once
#include <string>

#include "framework/Proof.h"
#include "postscript/PrintSettings.h"
#include "ui/DialogHost.h"

namespace vantor {

class DialogProof : public ProofSource {
 public:
  // `modelName` is what the printer calls itself, which the job's layout may depend on.
  DialogProof(DialogHost& host, const PrintSettings& settings, std::string modelName);
  ~DialogProof() override;
  DialogProof(const DialogProof&) = delete;
  DialogProof& operator=(const DialogProof&) = delete;

  ProofSheet Render(const ProofOptions& options) override;

 private:
  DialogHost& host_;
  PrintSettings settings_;
  std::string modelName_;
  std::string folder_;
};

}  // namespace vantor
