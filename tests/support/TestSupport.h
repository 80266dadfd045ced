// Helpers shared by the test programs.
#pragma once
#include <string>

namespace vantor::test {

// A fresh empty folder under the build's temporary area, removed at exit.
std::string MakeTempDir(const std::string& hint);
std::string ReadFileOrEmpty(const std::string& path);
void WriteFileOrDie(const std::string& path, const std::string& bytes);
// Folder of the source tree and of the built programs (build/bin).
std::string SourceDir();
std::string BinDir();
// `text` as one word for /bin/sh: in single quotes, each quote inside written '\''.
std::string ShellQuoted(const std::string& text);

}  // namespace vantor::test
