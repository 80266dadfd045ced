#include "framework/ScriptedUi.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <iostream>
#include <sstream>

#include "platform/Platform.h"

namespace vantor {
namespace {

constexpr int kFirstRowCombo = 1004;
constexpr int kFirstRowLabel = 1033;
constexpr int kRowCount = 8;  // combos 1004-1011 with labels 1033-1040
constexpr int kFirstRowCheck = 1012;
constexpr int kLastRowCheck = 1020;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A label as the option action compares it: without blanks around it and a trailing ':'.
std::string_view LabelText(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.back() == ':') text.remove_suffix(1);
  return Trim(text);
}

// Removes a comment: '#' at the start of the line or after a blank, outside a quoted word.
std::string_view StripComment(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (quoted) {
      if (line[i] == '\\') ++i;
      else if (line[i] == '"') quoted = false;
    } else if (line[i] == '"' && (i == 0 || IsBlank(line[i - 1]))) {
      quoted = true;
    } else if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
      return line.substr(0, i);
    }
  }
  return line;
}

// The first word of `text` into `word`, and what follows it (trimmed) into `rest`. A word that
// begins with '"' runs to the next unescaped '"' (\" and \\ stand for " and \; any other
// backslash is itself, so Windows paths need no doubling) and may hold
// blanks and '#'; it must be followed by a blank or the end. With `toEnd` an unquoted word is
// the whole text, blanks included. False, with the reason, for a quote that is not closed.
bool TakeWord(std::string_view text, bool toEnd, std::string& word, std::string_view& rest, std::string& error) {
  text = Trim(text);
  word.clear();
  rest = {};
  if (text.empty() || text.front() != '"') {
    const std::size_t space = toEnd ? std::string_view::npos : text.find_first_of(" \t");
    word = std::string(text.substr(0, space));
    if (space != std::string_view::npos) rest = Trim(text.substr(space));
    return true;
  }
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
      word += text[++i];
    } else if (c == '"') {
      rest = Trim(text.substr(i + 1));
      if (i + 1 < text.size() && !IsBlank(text[i + 1])) {
        error = "a quoted word must be followed by a blank";
        return false;
      }
      return true;
    } else {
      word += c;
    }
  }
  error = "the quote is not closed";
  return false;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string JoinQuoted(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ", ";
    out += Quote(item);
  }
  return out.empty() ? "none" : out;
}

// Length of the well-formed UTF-8 sequence at the start of `s` (overlong forms, surrogates and
// code points above U+10FFFF are not), 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  uint32_t code = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) length = 2, code = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) length = 3, code = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) length = 4, code = b0 & 0x07, min = 0x10000;
  else return 0;
  if (s.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b & 0xC0) != 0x80) return 0;
    code = code << 6 | (b & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// A JSON string that keeps the text's bytes: UTF-8 passes as it is, and a byte that is not
// part of a UTF-8 sequence (a Latin-1 name) becomes the lone surrogate \udcXX, which no
// character uses, so a reader can give back exactly that byte.
std::string JsonString(std::string_view s) {
  std::string out = "\"";
  char buf[8];
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s[0]);
    const std::size_t length = Utf8SequenceLength(s);
    if (length > 1) {
      out.append(s.substr(0, length));
      s.remove_prefix(length);
      continue;
    }
    s.remove_prefix(1);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (length == 0) {
          std::snprintf(buf, sizeof buf, "\\udc%02x", c);
          out += buf;
        } else if (c < 0x20 || c == 0x7F) {
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The answer word's result for a box with these buttons.
int AnswerFor(int answer, MessageButtons buttons) {
  const bool positive = answer == IDYES || answer == IDOK || answer == IDRETRY;
  switch (buttons) {
    case MessageButtons::Ok: return IDOK;
    case MessageButtons::OkCancel: return positive ? IDOK : IDCANCEL;
    case MessageButtons::YesNo: return positive ? IDYES : IDNO;
    case MessageButtons::YesNoCancel:
      return answer == IDCANCEL ? IDCANCEL : positive ? IDYES : IDNO;
    case MessageButtons::RetryCancel: return positive ? IDRETRY : IDCANCEL;
  }
  return IDCANCEL;
}

int DefaultFor(MessageButtons buttons, int defaultAnswer) {
  switch (buttons) {
    case MessageButtons::Ok: return IDOK;
    case MessageButtons::RetryCancel: return IDCANCEL;  // never retry for ever unattended
    case MessageButtons::YesNo:
      return defaultAnswer ? AnswerFor(defaultAnswer, buttons) : IDNO;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
      return defaultAnswer ? AnswerFor(defaultAnswer, buttons) : IDCANCEL;
  }
  return IDCANCEL;
}

std::string OneLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    out += c == '\n' ? ' ' : c;
  }
  return out;
}

}  // namespace

ScriptedUi::ScriptedUi() = default;
ScriptedUi::ScriptedUi(std::string_view script) { SetScript(script); }
ScriptedUi::~ScriptedUi() = default;

void ScriptedUi::SetScript(std::string_view text) {
  lines_.clear();
  answers_.clear();
  savePaths_.clear();
  validationFailed_ = false;
  scriptFailed_ = false;
  usageFailed_ = false;
  proofFailed_ = false;
  waitSeconds_ = kDefaultWaitSeconds;
  hasScript_ = true;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = Trim(StripComment(text.substr(start, end - start)));
    start = end + 1;
    ++number;
    if (raw.empty()) continue;
    Line line;
    line.number = number;
    line.raw = std::string(raw);
    const std::size_t space = raw.find_first_of(" \t");
    line.action = Lower(raw.substr(0, space));
    if (space != std::string_view::npos) line.rest = std::string(Trim(raw.substr(space)));
    if (line.action == "connect-timeout") {
      // A setting of the run rather than an action: a whole number of seconds.
      if (!line.rest.empty() && line.rest.size() <= 9 &&
          line.rest.find_first_not_of("0123456789") == std::string::npos)
        waitSeconds_ = static_cast<unsigned>(std::stoul(line.rest));
      continue;
    }
    lines_.push_back(std::move(line));
  }
}

void ScriptedUi::Echo(const std::string& text) {
  if (!echo_) return;
  std::fputs(text.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void ScriptedUi::Fail(const Line& line, const std::string& what) {
  const std::string message = "dialog script line " + std::to_string(line.number) + " (" + line.raw + "): " + what;
  scriptErrors_.push_back(message);
  Echo(message);
  scriptFailed_ = true;
  lines_.clear();
}

bool ScriptedUi::FailPlainly(const Line& line, const Dialog::MissingChoice& missing) {
  if (missing.text.empty()) return false;
  // The script's own wording is kept for whoever reads the errors; the user sees the dialog's.
  scriptErrors_.push_back("dialog script line " + std::to_string(line.number) + " (" + line.raw + "): " + missing.text);
  Echo(missing.text);
  scriptFailed_ = true;
  usageFailed_ = missing.usage;
  lines_.clear();
  return true;
}

int ScriptedUi::MessageBox(std::string_view text, std::string_view caption, MessageButtons buttons,
                           MessageIcon icon) {
  ScriptedMessage m;
  m.caption = std::string(caption);
  m.text = std::string(text);
  m.buttons = buttons;
  m.icon = icon;
  if (buttons == MessageButtons::Ok) {
    m.answer = IDOK;
  } else {
    if (answers_.empty() && depth_ == 0) TakeLeadingAnswers();
    if (!answers_.empty()) {
      m.answer = AnswerFor(answers_.front(), buttons);
      answers_.pop_front();
    } else {
      m.answer = DefaultFor(buttons, defaultAnswer_);
    }
  }
  Echo(m.caption + ": " + OneLine(m.text));
  messages_.push_back(m);
  return m.answer;
}

std::optional<std::string> ScriptedUi::GetSaveFileName(const SaveFileRequest&) {
  if (savePaths_.empty() && depth_ == 0) TakeLeadingAnswers();
  if (!savePaths_.empty()) {
    std::string path = std::move(savePaths_.front());
    savePaths_.pop_front();
    return path;
  }
  return savePath_;
}

bool ScriptedUi::QueueAnswerLine(const Line& line, bool& ok) {
  ok = true;
  if (line.action == "save-as") {
    std::string path, error;
    std::string_view tail;
    if (!TakeWord(line.rest, true, path, tail, error) || !tail.empty()) {
      Fail(line, error.empty() ? "save-as takes one path" : error);
      ok = false;
    } else if (path.empty()) {
      Fail(line, "save-as needs a path");
      ok = false;
    } else {
      savePaths_.push_back(path);
    }
    return true;
  }
  if (line.action == "answer") {
    const std::string word = Lower(line.rest);
    int answer = 0;
    if (word == "yes") answer = IDYES;
    else if (word == "no") answer = IDNO;
    else if (word == "ok") answer = IDOK;
    else if (word == "cancel") answer = IDCANCEL;
    else if (word == "retry") answer = IDRETRY;
    if (answer == 0) {
      Fail(line, "answer must be yes, no, ok, cancel or retry, not " + Quote(line.rest));
      ok = false;
    } else {
      answers_.push_back(answer);
    }
    return true;
  }
  return false;
}

void ScriptedUi::TakeLeadingAnswers() {
  while (!lines_.empty()) {
    const Line line = lines_.front();
    if (line.action != "answer" && line.action != "save-as") return;
    lines_.pop_front();
    bool ok = true;
    QueueAnswerLine(line, ok);
  }
}

int ScriptedUi::RunModal(Dialog& dialog) {
  if (!hasScript_ || validationFailed_ || scriptFailed_) return IDCANCEL;
  dialog.Reopen();
  ++depth_;
  dialog.OnInitDialog();
  if (observer_) observer_(dialog, std::string());
  while (!dialog.IsEnded()) {
    if (validationFailed_ || scriptFailed_) {
      dialog.EndDialog(IDCANCEL);
      break;
    }
    if (lines_.empty()) {
      // The script ran out: the headless user closes the dialog.
      dialog.OnCancel();
      if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
      break;
    }
    const Line line = lines_.front();
    lines_.pop_front();
    if (!Perform(dialog, line)) {
      dialog.EndDialog(IDCANCEL);
      break;
    }
    if (observer_) observer_(dialog, line.raw);
  }
  --depth_;
  // A failure inside a nested run cancels every dialog of the run.
  if (validationFailed_ || scriptFailed_) return IDCANCEL;
  return dialog.Result();
}

bool ScriptedUi::ParseId(const Line& line, std::string_view word, int& id) {
  const std::string text(word);
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || v < -1000000 || v > 1000000) {
    Fail(line, "expected a control id, not " + Quote(word));
    return false;
  }
  id = static_cast<int>(v);
  return true;
}

bool ScriptedUi::Usable(Dialog& dialog, const Line& line, int id) {
  const ControlSet& controls = dialog.Controls();
  if (!controls.Has(id)) {
    Fail(line, "dialog " + std::to_string(dialog.TemplateId()) + " has no control " + std::to_string(id));
    return false;
  }
  if (!controls.IsVisible(id)) {
    Fail(line, "control " + std::to_string(id) + " is hidden");
    return false;
  }
  if (!controls.IsEnabled(id)) {
    Fail(line, "control " + std::to_string(id) + " is disabled");
    return false;
  }
  return true;
}

bool ScriptedUi::Select(Dialog& dialog, const Line& line, int id, std::string_view value) {
  if (!Usable(dialog, line, id)) return false;
  ControlSet& controls = dialog.Controls();
  const ControlState& c = controls.Get(id);
  if (c.kind != ControlKind::Combo && c.kind != ControlKind::List) {
    Fail(line, "control " + std::to_string(id) + " is a " + ControlKindName(c.kind) + ", not a combo box");
    return false;
  }
  // The entry with these very bytes first: entries that differ only in case ("Lab" and a
  // printer "LAB", a printer named like a list entry) each stay reachable.
  int index = ControlSet::kError;
  for (size_t i = 0; index == ControlSet::kError && i < c.items.size(); ++i)
    if (c.items[i] == value) index = static_cast<int>(i);
  if (index == ControlSet::kError) index = controls.FindStringExact(id, -1, value);
  // A script line cannot end in blanks, so an entry that does ("ASCII base-85 ") is also found
  // by its text without them.
  for (size_t i = 0; index == ControlSet::kError && i < c.items.size(); ++i)
    if (EqualsIgnoreCase(Trim(c.items[i]), value)) index = static_cast<int>(i);
  if (index == ControlSet::kError) {
    if (FailPlainly(line, dialog.DescribeMissingEntry(id, value))) return false;
    Fail(line, "combo " + std::to_string(id) + " has no entry " + Quote(value) + " (entries: " +
                   JoinQuoted(c.items) + ")");
    return false;
  }
  controls.SetCurSel(id, index);
  dialog.OnCommand(id, Notify::SelChange);
  return true;
}

bool ScriptedUi::SetCheckBox(Dialog& dialog, const Line& line, int id, std::string_view value) {
  const std::string word = Lower(value);
  int state = -1;
  if (word == "1" || word == "on") state = 1;
  else if (word == "0" || word == "off") state = 0;
  if (state < 0) {
    Fail(line, "a check box takes 1, 0, on or off, not " + Quote(value));
    return false;
  }
  // Setting a box to the state it already has is no click: a user's click always changes it, and
  // the handlers count on that (turning "Scale to Fit" off puts back the scale saved when it went on).
  if (dialog.Controls().GetCheck(id) == state) return true;
  dialog.Controls().SetCheck(id, state);
  dialog.OnCommand(id, Notify::Clicked);
  return true;
}

bool ScriptedUi::Option(Dialog& dialog, const Line& line) {
  // The visible rows and their labels; the longest label that begins the line's text wins, so
  // labels and values may both contain blanks.
  struct Row {
    std::string label;
    int control;
    bool check;
  };
  std::vector<Row> rows;
  const ControlSet& controls = dialog.Controls();
  for (int i = 0; i < kRowCount; ++i) {
    const int label = kFirstRowLabel + i, combo = kFirstRowCombo + i;
    if (controls.Has(label) && controls.Has(combo) && controls.IsVisible(combo))
      rows.push_back({std::string(LabelText(controls.GetText(label))), combo, false});
  }
  for (int id = kFirstRowCheck; id <= kLastRowCheck; ++id)
    if (controls.Has(id) && controls.IsVisible(id))
      rows.push_back({std::string(LabelText(controls.GetText(id))), id, true});

  const std::string_view rest = line.rest;
  const Row* best = nullptr;
  std::string value;
  if (!rest.empty() && rest.front() == '"') {
    // A quoted label names its row exactly; the value follows, quoted or to the end.
    std::string label, error;
    std::string_view tail, after;
    if (!TakeWord(rest, false, label, tail, error) || !TakeWord(tail, true, value, after, error) || !after.empty()) {
      Fail(line, error.empty() ? "text after the quoted value" : error);
      return false;
    }
    for (const Row& row : rows)
      if (!row.label.empty() && EqualsIgnoreCase(row.label, LabelText(label))) best = &row;
  } else {
    for (const Row& row : rows) {
      if (row.label.empty() || !StartsWithIgnoreCase(rest, row.label)) continue;
      if (rest.size() > row.label.size() && !IsBlank(rest[row.label.size()])) continue;
      if (!best || row.label.size() > best->label.size()) best = &row;
    }
    if (best) {
      std::string error;
      std::string_view after;
      if (!TakeWord(rest.substr(best->label.size()), true, value, after, error) || !after.empty()) {
        Fail(line, error.empty() ? "text after the quoted value" : error);
        return false;
      }
    }
  }
  if (!best) {
    std::string label = std::string(rest), error;
    std::string_view tail;
    if (!rest.empty() && rest.front() == '"') TakeWord(rest, false, label, tail, error);
    if (FailPlainly(line, dialog.DescribeMissingOption(LabelText(label)))) return false;
    std::vector<std::string> labels;
    for (const Row& row : rows)
      if (!row.label.empty()) labels.push_back(row.label);
    Fail(line, "no visible option row is labelled as the start of " + Quote(rest) + " (labels: " +
                   JoinQuoted(labels) + ")");
    return false;
  }
  if (!Usable(dialog, line, best->control)) return false;
  if (best->check) return SetCheckBox(dialog, line, best->control, value);
  return Select(dialog, line, best->control, value);
}

bool ScriptedUi::Perform(Dialog& dialog, const Line& line) {
  bool ok = true;
  if (QueueAnswerLine(line, ok)) return ok;

  const std::string& action = line.action;
  if (action == "dump") {
    const std::string json = DumpJson(dialog);
    dumps_.push_back(json);
    std::ostream& out = dumpOut_ ? *dumpOut_ : std::cout;
    out << json << '\n';
    out.flush();
    return true;
  }
  if (action == "option") return Option(dialog, line);
  if (action == "proof") return Proof(dialog, line);

  if (action != "select" && action != "text" && action != "check" && action != "press") {
    Fail(line, "unknown action " + Quote(action) +
                   " (actions: select, text, check, option, press, dump, save-as, answer, proof)");
    return false;
  }
  const std::string_view rest = line.rest;
  const std::size_t space = rest.find_first_of(" \t");
  const std::string_view idWord = rest.substr(0, space);
  std::string value, error;
  std::string_view after;
  if (space != std::string_view::npos && (!TakeWord(rest.substr(space), true, value, after, error) || !after.empty())) {
    Fail(line, error.empty() ? "text after the quoted value" : error);
    return false;
  }
  int id = 0;
  if (!ParseId(line, idWord, id)) return false;

  if (action == "select") return Select(dialog, line, id, value);
  if (!Usable(dialog, line, id)) return false;
  ControlSet& controls = dialog.Controls();
  if (action == "text") {
    // A numbers-only edit takes no other character from the keyboard.
    for (const ControlTemplate& t : dialog.Template().controls)
      if (t.id == id && t.numeric && value.find_first_not_of("0123456789") != std::string::npos) {
        Fail(line, "control " + std::to_string(id) + " takes digits only, not " + Quote(value));
        return false;
      }
    controls.SetText(id, value);
    dialog.OnCommand(id, Notify::EditChange);
    if (!dialog.IsEnded()) dialog.OnCommand(id, Notify::KillFocus);
    return true;
  }
  if (action == "check") return SetCheckBox(dialog, line, id, value);

  // press
  if (!value.empty()) {
    Fail(line, "press takes only a control id");
    return false;
  }
  const std::size_t before = messages_.size();
  dialog.OnCommand(id, Notify::Clicked);
  if (id == IDOK && messages_.size() != before && !dialog.IsEnded() && !scriptFailed_) {
    // The dialog refused its values with a message: nobody is there to correct them.
    validationFailed_ = true;
    lines_.clear();
    dialog.EndDialog(IDCANCEL);
  }
  return true;
}

bool ScriptedUi::Proof(Dialog& dialog, const Line& line) {
  // proof DPI SECONDS PATH
  std::string_view rest = line.rest;
  long numbers[2] = {0, 0};
  for (long& number : numbers) {
    const std::size_t space = rest.find_first_of(" \t");
    const std::string word(rest.substr(0, space));
    errno = 0;
    char* end = nullptr;
    number = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno == ERANGE || number <= 0 || number > 100000 ||
        space == std::string_view::npos) {
      Fail(line, "proof needs a resolution, a time limit in seconds and a path");
      return false;
    }
    rest = Trim(rest.substr(space));
  }
  if (!dialog.OffersProof()) {
    Fail(line, "dialog " + std::to_string(dialog.TemplateId()) + " makes no proof");
    return false;
  }
  std::string path, error;
  std::string_view after;
  if (!TakeWord(rest, true, path, after, error) || !after.empty() || path.empty()) {
    Fail(line, error.empty() ? "proof needs a resolution, a time limit in seconds and a path" : error);
    return false;
  }
  proof_ = PendingProof{};
  proof_->options.dpi = static_cast<int>(numbers[0]);
  proof_->options.timeoutSeconds = static_cast<unsigned>(numbers[1]);
  proof_->path = path;
  const std::size_t before = messages_.size();
  dialog.OnCommand(IDPROOF, Notify::Clicked);
  const bool shown = proof_->shown;
  proof_.reset();
  if (!shown && !proofFailed_) {
    // A message (a value out of range) kept the dialog from making its proof; a dialog that
    // said nothing has not made one either.
    if (messages_.size() == before) Fail(line, "dialog " + std::to_string(dialog.TemplateId()) + " made no proof");
    proofFailed_ = true;
  }
  if (proofFailed_) {
    lines_.clear();
    if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
  }
  return true;
}

void ScriptedUi::ShowProof(ProofSource& source) {
  if (!proof_) return;  // only a "proof" line says where a sheet goes
  const ProofSheet sheet = source.Render(proof_->options);
  proof_->shown = true;
  if (sheet.ok) {
    // Copied file to file (a sheet at a high resolution is large), and renamed into place whole.
    namespace fs = std::filesystem;
    const fs::path target(proof_->path), partial(proof_->path + ".partial");
    std::error_code e;
    fs::copy_file(sheet.pngPath, partial, fs::copy_options::overwrite_existing, e);
    if (!e) fs::rename(partial, target, e);
    if (!e) return;
    std::error_code ignored;
    fs::remove(partial, ignored);
    const std::string error = e.message();
    MessageBox("The proof could not be written to " + proof_->path + " (" + error + ").", "VantorPrint",
               MessageButtons::Ok, MessageIcon::Error);
  } else if (!sheet.message.empty()) {  // empty: the dialog has said why already
    MessageBox(sheet.message, "VantorPrint", MessageButtons::Ok, MessageIcon::Error);
  }
  proofFailed_ = true;
}

void ScriptedUi::ShowModeless(Dialog& dialog) {
  dialog.Reopen();
  if (shown_.insert(&dialog).second) dialog.OnInitDialog();
}

void ScriptedUi::HideModeless(Dialog& dialog) { shown_.erase(&dialog); }

void ScriptedUi::Refresh(Dialog&) { ++refreshCount_; }

bool ScriptedUi::IsEscapePending() { return platform::ConsumeInterrupt(); }

void ScriptedUi::ShowHelp(const std::string& path) {
  helpPages_.push_back(path);
  std::ostream& out = dumpOut_ ? *dumpOut_ : std::cout;
  out << "help: " << path << (platform::FileExists(path) ? "" : " (not installed)") << '\n';
  out.flush();
}

std::string ScriptedUi::DumpJson(const Dialog& dialog) {
  std::ostringstream out;
  out << "{\"dialog\":" << dialog.TemplateId() << ",\"controls\":[";
  bool first = true;
  for (const auto& [id, c] : dialog.Controls().All()) {
    if (!c.visible) continue;
    if (!first) out << ',';
    first = false;
    out << "{\"id\":" << id << ",\"kind\":" << JsonString(ControlKindName(c.kind))
        << ",\"text\":" << JsonString(c.text) << ",\"enabled\":" << (c.enabled ? "true" : "false");
    if (c.kind == ControlKind::Check) out << ",\"check\":" << c.check;
    if (c.kind == ControlKind::Combo || c.kind == ControlKind::List) {
      out << ",\"items\":[";
      for (std::size_t i = 0; i < c.items.size(); ++i) out << (i ? "," : "") << JsonString(c.items[i]);
      out << "],\"selection\":" << c.selection;
    }
    out << '}';
  }
  out << "]}";
  return out.str();
}

ScriptedUi* CurrentScriptedUi() {
  if (auto* scripted = dynamic_cast<ScriptedUi*>(&Ui())) return scripted;
  return Ui().DrivingScript();
}

}  // namespace vantor
