/*
 * Reads dialog templates from a line-based text into a DialogTemplate. Each line is split into
 * tokens, and its first word decides whether it describes the dialog or adds a control; the DIALOG
 * line must come first and only once. Parsing is strict: an unknown word, kind or style, a missing
 * field or a bad number throws with the line number, and no partial template is returned. Loading
 * by id fetches the text, parses it and checks that it declares the id asked for.
 */
#include "framework/DialogTemplate.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "framework/Exceptions.h"
#include "framework/Resources.h"

namespace vantor {
namespace {

struct KindName {
  const char* name;
  ControlKind kind;
};

// Serves both directions, from name to kind when parsing and from kind to name for messages. A
// kind without a row here cannot be used in a template and is reported as "unknown".
constexpr KindName kKinds[] = {
    {"static", ControlKind::Static},   {"edit", ControlKind::Edit},
    {"button", ControlKind::Button},   {"defbutton", ControlKind::DefaultButton},
    {"check", ControlKind::Check},     {"combo", ControlKind::Combo},
    {"group", ControlKind::Group},     {"line", ControlKind::Line},
    {"preview", ControlKind::Preview}, {"picture", ControlKind::Picture},
    {"progress", ControlKind::Progress}, {"list", ControlKind::List},
};

struct Token {
  std::string text;
  // Tells "12" in quotes from the number 12, and an empty text from a missing one.
  bool quoted = false;
};

[[noreturn]] void Fail(int line, const std::string& what) {
  throw FrameworkException("dialog template line " + std::to_string(line) + ": " + what);
}

// Splits one line into blank-separated words and double-quoted texts ("\"" and "\\" escape
// inside quotes). A word starting with '#' begins a comment that runs to the end of the line.
std::vector<Token> Tokenize(std::string_view line, int lineNo) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only at the start of a token, so a '#' inside a word or a quoted text is kept.
    if (c == '#') break;
    Token token;
    if (c == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // Only a quote or a backslash can be escaped; before any other character the backslash
        // stays, so \n remains two characters. Taking the escaped character here keeps \" from
        // ending the text.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        token.text += d;
      }
      if (!closed) Fail(lineNo, "text has no closing quote");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token.text += line[i++];
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

int ToInt(const Token& token, int lineNo, const char* what) {
  if (token.quoted || token.text.empty()) Fail(lineNo, std::string(what) + " must be a number");
  // strtol sets errno on overflow but does not clear it on success, so an old value could look
  // like a failure.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(token.text.c_str(), &end, 10);
  // A stop before the end of the token catches input such as "12x", and a word without digits
  // stops at its first character. The limit of one million either way keeps the cast to int exact.
  if (*end != '\0' || errno == ERANGE || v < -1000000 || v > 1000000)
    Fail(lineNo, std::string(what) + " must be a number, not '" + token.text + "'");
  return static_cast<int>(v);
}

std::optional<ControlKind> KindOf(std::string_view name) {
  for (const auto& k : kKinds)
    if (name == k.name) return k.kind;
  return std::nullopt;
}

}  // namespace

const char* ControlKindName(ControlKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.name;
  return "unknown";
}

DialogTemplate ParseDialogTemplate(std::string_view text) {
  DialogTemplate dialog;
  bool haveDialog = false;
  int lineNo = 0;
  std::size_t start = 0;
  // Uses <= so that the last line is read even without a newline; start then becomes size + 1 and
  // ends the loop. An empty text gives one blank line and fails at the missing DIALOG check.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so that errors name the line as an
    // editor shows it.
    ++lineNo;

    const std::vector<Token> t = Tokenize(line, lineNo);
    if (t.empty()) continue;
    if (t[0].quoted) Fail(lineNo, "expected DIALOG or CONTROL");
    if (t[0].text == "DIALOG") {
      if (haveDialog) Fail(lineNo, "a second DIALOG line");
      // Seven tokens with the keyword, for example DIALOG 100 "Print" 0 0 200 120. The size is
      // tested first, so t[2] exists when it is read.
      if (t.size() != 7 || !t[2].quoted)
        Fail(lineNo, "expected DIALOG id \"caption\" x y width height");
      dialog.id = ToInt(t[1], lineNo, "dialog id");
      dialog.caption = t[2].text;
      dialog.x = ToInt(t[3], lineNo, "x");
      dialog.y = ToInt(t[4], lineNo, "y");
      dialog.width = ToInt(t[5], lineNo, "width");
      dialog.height = ToInt(t[6], lineNo, "height");
      haveDialog = true;
    } else if (t[0].text == "CONTROL") {
      if (!haveDialog) Fail(lineNo, "CONTROL before the DIALOG line");
      // Eight tokens are required, and anything after the text is a style.
      if (t.size() < 8 || !t[7].quoted)
        Fail(lineNo, "expected CONTROL id kind x y width height \"text\" [styles]");
      ControlTemplate c;
      c.id = ToInt(t[1], lineNo, "control id");
      const auto kind = KindOf(t[2].text);
      // Must come before the kind is dereferenced, as an unknown name gives an empty optional.
      if (t[2].quoted || !kind) Fail(lineNo, "unknown control kind '" + t[2].text + "'");
      c.kind = *kind;
      c.x = ToInt(t[3], lineNo, "x");
      c.y = ToInt(t[4], lineNo, "y");
      c.width = ToInt(t[5], lineNo, "width");
      c.height = ToInt(t[6], lineNo, "height");
      c.text = t[7].text;
      for (std::size_t i = 8; i < t.size(); ++i) {
        const std::string& s = t[i].text;
        if (t[i].quoted) Fail(lineNo, "unexpected text \"" + s + "\" after the control's text");
        if (s == "sorted") c.sorted = true;
        else if (s == "hidden") c.hidden = true;
        else if (s == "disabled") c.disabled = true;
        else if (s == "center") c.centered = true;
        else if (s == "readonly") c.readOnly = true;
        else if (s == "dropdown") c.dropDown = true;
        else if (s == "numeric") c.numeric = true;
        else Fail(lineNo, "unknown style '" + s + "'");
      }
      dialog.controls.push_back(std::move(c));
    } else {
      Fail(lineNo, "expected DIALOG or CONTROL, not '" + t[0].text + "'");
    }
  }
  if (!haveDialog) throw FrameworkException("dialog template has no DIALOG line");
  return dialog;
}

DialogTemplate LoadDialogTemplate(int id) {
  const auto text = FindDialogText(id);
  if (!text) throw FrameworkException("the module has no dialog template " + std::to_string(id));
  try {
    DialogTemplate dialog = ParseDialogTemplate(*text);
    // Catches a text stored under the wrong id. The throw lands in the handler below, which puts
    // the requested id in front: asking for 5 and finding 7 gives "dialog template 5: declares
    // dialog 7".
    if (dialog.id != id)
      throw FrameworkException("declares dialog " + std::to_string(dialog.id));
    return dialog;
  } catch (const FrameworkException& e) {
    throw FrameworkException("dialog template " + std::to_string(id) + ": " + e.what());
  }
}

}  // namespace vantor
