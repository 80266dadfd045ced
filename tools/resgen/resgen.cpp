// resgen ROOT OUT.cpp
//
// Embeds the module's resources into one C++ source file:
//   ROOT/strings/*.txt    string table, one "ID<TAB>TEXT" entry per line (an id may appear in
//                         several files with the same text); TEXT takes the escapes
//                         \n \r \t \\ and \xHH; lines starting with '#' and empty lines are skipped
//   ROOT/rcdata/NAME.*    raw-data resource NAME (the file's stem), embedded byte for byte
//   ROOT/fragments/S*.ps  page-device fragments: kept with LF line ends, embedded in the stored
//                         form the fragment loader expects (CR LF between lines, a lone CR after
//                         the last line)
//   ROOT/dialogs/ID.dlg   dialog template ID, embedded as text
// Every raw resource is followed by a NUL byte that is not counted in its size.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "resgen: " << message << "\n";
  std::exit(1);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(const std::string& text, const std::string& where) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) Fail(where + ": backslash at end of line");
    switch (text[i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case 'x': {
        if (i + 2 >= text.size()) Fail(where + ": short \\x escape");
        int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) Fail(where + ": bad \\x escape");
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: Fail(where + ": unknown escape \\" + std::string(1, text[i]));
    }
  }
  return out;
}

// Fragment files are edited with LF line ends; the module stores them with CR LF between lines
// and a single CR after the last line.
std::string FragmentStoredForm(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  out += '\r';
  return out;
}

std::string CLiteral(const std::string& bytes) {
  std::string out = "\"";
  size_t column = 0;
  for (unsigned char c : bytes) {
    if (column > 100) {
      out += "\"\n    \"";
      column = 0;
    }
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
      column += 2;
    } else if (c >= 32 && c < 127 && c != '?') {
      out += static_cast<char>(c);
      ++column;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
      column += 4;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: resgen ROOT OUT.cpp");
  const fs::path root = argv[1];

  std::map<int, std::string> strings;
  for (const auto& file : FilesIn(root / "strings")) {
    if (file.extension() != ".txt") continue;
    std::istringstream lines(ReadFile(file));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const std::string where = file.filename().string() + ":" + std::to_string(number);
      size_t tab = line.find('\t');
      if (tab == std::string::npos) Fail(where + ": expected ID<TAB>TEXT");
      int id = 0;
      try {
        id = std::stoi(line.substr(0, tab));
      } catch (...) {
        Fail(where + ": bad string id");
      }
      // Several files may define the same id (shared labels, media names) as long as they agree.
      std::string text = Unescape(line.substr(tab + 1), where);
      auto [it, added] = strings.emplace(id, text);
      if (!added && it->second != text)
        Fail(where + ": string id " + std::to_string(id) + " defined twice with different texts");
    }
  }

  std::map<std::string, std::string> raw;
  auto addRaw = [&](const std::string& name, std::string bytes) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!raw.emplace(upper, std::move(bytes)).second) Fail("raw resource " + name + " defined twice");
  };
  for (const auto& file : FilesIn(root / "rcdata")) addRaw(file.stem().string(), ReadFile(file));
  for (const auto& file : FilesIn(root / "fragments"))
    addRaw(file.stem().string(), FragmentStoredForm(ReadFile(file)));

  std::map<int, std::string> dialogs;
  for (const auto& file : FilesIn(root / "dialogs")) {
    if (file.extension() != ".dlg") continue;
    dialogs[std::stoi(file.stem().string())] = ReadFile(file);
  }

  std::ostringstream out;
  out << "// Generated by resgen from the resource folders; do not edit.\n"
         "#include \"framework/ResourceData.h\"\n\n"
         "namespace vantor::resdata {\n\n";
  out << "const StringResource kStrings[] = {\n";
  for (const auto& [id, text] : strings)
    out << "  {" << id << ", " << CLiteral(text) << ", " << text.size() << "},\n";
  out << "  {0, nullptr, 0}\n};\nconst size_t kStringCount = " << strings.size() << ";\n\n";
  out << "const RawResource kRaw[] = {\n";
  for (const auto& [name, bytes] : raw)
    out << "  {" << CLiteral(name) << ", " << CLiteral(bytes) << ", " << bytes.size() << "},\n";
  out << "  {nullptr, nullptr, 0}\n};\nconst size_t kRawCount = " << raw.size() << ";\n\n";
  out << "const DialogResource kDialogs[] = {\n";
  for (const auto& [id, text] : dialogs)
    out << "  {" << id << ", " << CLiteral(text) << ", " << text.size() << "},\n";
  out << "  {0, nullptr, 0}\n};\nconst size_t kDialogCount = " << dialogs.size() << ";\n\n";
  out << "}  // namespace vantor::resdata\n";

  const std::string text = out.str();
  fs::create_directories(fs::path(argv[2]).parent_path());
  std::ofstream file(argv[2], std::ios::binary);
  file << text;
  if (!file) Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
