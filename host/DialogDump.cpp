/*
 * Turns the plug-in's printed output into DumpedDialog records. ParseDialogDumps cuts the output
 * into lines and hands those that open with a brace to ParseDialogDump, which has Parser build a
 * Value tree and then copies the known members out of it. Parser's methods share one read position
 * and move it past what they consume; a syntax error returns false up the whole chain, so no
 * half-read dump comes out and the line counts as ordinary text.
 */
#include "host/DialogDump.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace vantor::host {
namespace {

// A small JSON reader, enough for the dump lines: objects, arrays, strings, numbers, literals.
struct Value {
  // Selects which of the fields below holds the value; Null is also what a fresh Value starts as.
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Value> array;
  std::vector<std::pair<std::string, Value>> object;

  const Value* Member(std::string_view key) const {
    // Members keep the order of the text, so with a duplicate key the first one wins. The pointer
    // returned lives only as long as this object stays unchanged.
    for (const auto& [k, v] : object)
      if (k == key) return &v;
    return nullptr;
  }
};

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool ParseDocument(Value& out) {
    if (!ParseValue(out, 0)) return false;
    SkipBlanks();
    // Anything but blanks after the value fails the document, so a line that merely begins with
    // valid JSON is not taken for a dump.
    return pos_ == text_.size();
  }

 private:
  // The root is at depth 0 and each array or object adds one, so a value at depth 32 is read and
  // one at 33 is refused. This bounds the recursion on deeply nested input.
  static constexpr int kMaxDepth = 32;

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
      ++pos_;
  }
  bool Eat(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Literal(std::string_view word) {
    // substr shortens itself near the end of the text, so a cut-off "tru" compares unequal instead
    // of reading past the end.
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool ParseValue(Value& out, int depth) {
    if (depth > kMaxDepth) return false;
    SkipBlanks();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') return ParseObject(out, depth);
    if (c == '[') return ParseArray(out, depth);
    if (c == '"') {
      out.type = Value::Type::String;
      return ParseString(out.string);
    }
    if (Literal("true")) {
      out.type = Value::Type::Bool;
      out.boolean = true;
      return true;
    }
    if (Literal("false")) {
      out.type = Value::Type::Bool;
      // No assignment is needed: each Value parsed into is fresh, with boolean still false.
      return true;
    }
    if (Literal("null")) return true;
    return ParseNumber(out);
  }

  bool ParseNumber(Value& out) {
    // JSON numbers have a decimal point whatever the locale.
    const std::string_view rest = text_.substr(pos_);
    // from_chars stops at the first character that cannot belong to the number: "12," takes two
    // characters and leaves the comma to the caller.
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), out.number);
    if (ec != std::errc() || end == rest.data()) return false;
    pos_ += static_cast<size_t>(end - rest.data());
    out.type = Value::Type::Number;
    return true;
  }

  // Splits the code into six-bit groups behind a lead byte that tells the length: 0xE9 becomes C3
  // A9.
  static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Four hex digits after "\u" at the read position.
  bool HexQuad(uint32_t& code) {
    if (pos_ + 4 > text_.size()) return false;
    const std::string hex(text_.substr(pos_, 4));
    char* end = nullptr;
    code = static_cast<uint32_t>(std::strtoul(hex.c_str(), &end, 16));
    if (end != hex.c_str() + 4) return false;
    pos_ += 4;
    return true;
  }

  // One "\u" escape (the "\u" already read): a character, a surrogate pair, or a lone
  // \udc80-\udcff, which the plug-in writes for a byte that is not UTF-8 and stands for it.
  bool Unicode(std::string& out) {
    uint32_t code = 0;
    if (!HexQuad(code)) return false;
    if (code >= 0xD800 && code <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
      const size_t mark = pos_;
      pos_ += 2;
      uint32_t low = 0;
      if (HexQuad(low) && low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
        return true;
      }
      // The second escape was no low half, so step back and let ParseString read it as an escape
      // of its own.
      pos_ = mark;
    }
    if (code >= 0xDC80 && code <= 0xDCFF) {
      out += static_cast<char>(code - 0xDC00);
      return true;
    }
    AppendUtf8(out, code);
    return true;
  }

  bool ParseString(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u':
          if (!Unicode(out)) return false;
          break;
        default: out += e; break;  // \" \\ \/
      }
    }
    return false;
  }

  bool ParseArray(Value& out, int depth) {
    ++pos_;
    out.type = Value::Type::Array;
    if (Eat(']')) return true;
    do {
      // The element is added first and filled in place. After a comma a value must follow, so
      // "[1,]" fails here.
      out.array.emplace_back();
      if (!ParseValue(out.array.back(), depth + 1)) return false;
    } while (Eat(','));
    return Eat(']');
  }

  bool ParseObject(Value& out, int depth) {
    ++pos_;
    out.type = Value::Type::Object;
    if (Eat('}')) return true;
    do {
      SkipBlanks();
      if (pos_ >= text_.size() || text_[pos_] != '"') return false;
      std::string key;
      if (!ParseString(key)) return false;
      if (!Eat(':')) return false;
      out.object.emplace_back(std::move(key), Value{});
      if (!ParseValue(out.object.back().second, depth + 1)) return false;
    } while (Eat(','));
    return Eat('}');
  }

  std::string_view text_;
  size_t pos_ = 0;
};

int IntOf(const Value* v, int fallback) {
  // A fraction is cut off, so 3.9 gives 3; a missing member or one of another type gives the
  // fallback.
  return v && v->type == Value::Type::Number ? static_cast<int>(v->number) : fallback;
}
std::string StringOf(const Value* v) { return v && v->type == Value::Type::String ? v->string : std::string(); }

}  // namespace

// Returns the first control with this id, or null. The pointer goes into `controls` and is void
// once that vector changes.
const DumpedControl* DumpedDialog::Find(int id) const {
  for (const DumpedControl& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

std::optional<DumpedDialog> ParseDialogDump(std::string_view line) {
  Value root;
  if (!Parser(line).ParseDocument(root) || root.type != Value::Type::Object) return std::nullopt;
  const Value* dialog = root.Member("dialog");
  const Value* controls = root.Member("controls");
  // Both members are required, which keeps other JSON lines from passing as dumps.
  if (!dialog || dialog->type != Value::Type::Number || !controls || controls->type != Value::Type::Array)
    return std::nullopt;
  DumpedDialog out;
  out.dialog = IntOf(dialog, 0);
  for (const Value& v : controls->array) {
    if (v.type != Value::Type::Object) continue;
    DumpedControl c;
    c.id = IntOf(v.Member("id"), 0);
    c.kind = StringOf(v.Member("kind"));
    c.text = StringOf(v.Member("text"));
    const Value* enabled = v.Member("enabled");
    // Only an explicit false disables a control; a missing member or one that is not a boolean
    // leaves it enabled.
    c.enabled = !enabled || enabled->type != Value::Type::Bool || enabled->boolean;
    c.check = IntOf(v.Member("check"), 0);
    // -1 keeps "no selection given" apart from 0.
    c.selection = IntOf(v.Member("selection"), -1);
    if (const Value* items = v.Member("items"); items && items->type == Value::Type::Array)
      for (const Value& item : items->array) c.items.push_back(StringOf(&item));
    out.controls.push_back(std::move(c));
  }
  return out;
}

std::vector<DumpedDialog> ParseDialogDumps(std::string_view output, std::string* rest) {
  std::vector<DumpedDialog> dumps;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string_view::npos) end = output.size();
    const std::string_view line = output.substr(start, end - start);
    // Steps over the newline. On a last line without one, this lands past the end and stops the
    // loop.
    start = end + 1;
    std::optional<DumpedDialog> dump;
    if (!line.empty() && line.front() == '{') dump = ParseDialogDump(line);
    if (dump) {
      dumps.push_back(std::move(*dump));
    } else if (rest) {
      rest->append(line);
      // Each line passed on ends in a newline, even if the last one had none.
      rest->push_back('\n');
    }
  }
  return dumps;
}

std::string LabelText(std::string_view label) {
  std::string out;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&') {
      // A doubled '&' stands for one real '&', and both are consumed: "A && B:" gives "A & B",
      // while "&Copies:" gives "Copies".
      if (i + 1 < label.size() && label[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += label[i];
  }
  while (!out.empty() && (out.back() == ':' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace vantor::host
