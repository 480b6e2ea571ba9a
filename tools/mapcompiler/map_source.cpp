/*
 * Reads brush map text into entity records by recursive descent. ReadMapSource sets one Lexer over
 * the caller's text and loops over the entities; ReadEntity, ReadBrush and ReadPatch draw their
 * tokens from that same lexer, so each must leave it just past its own closing brace. One token of
 * lookahead is enough to tell a patch from a brush. A fault at any depth is thrown as a Failure
 * and turned into a MapError in ReadMapSource, so a half-read map never reaches the caller.
 */
#include "tools/mapcompiler/map_source.h"

#include <charconv>
#include <cmath>

namespace mapc {

// Names are compared exactly, case included. A key that is present with an empty value cannot be
// told from an absent one by the result.
std::string Entity::Value(const std::string& key) const {
  for (const auto& [k, v] : keys)
    if (k == key) return v;
  return "";
}

// Changes the first key of that name in place, the same one Value finds, so the file order holds.
// Later duplicates stay in the list; a new name goes to the end.
void Entity::Set(const std::string& key, const std::string& value) {
  for (auto& [k, v] : keys)
    if (k == key) {
      v = value;
      return;
    }
  keys.emplace_back(key, value);
}

namespace {

// Coordinates beyond this are refused: they are no level geometry and would only break the
// plane arithmetic.
constexpr double kMaxCoordinate = 1 << 20;

struct Failure {
  int line;
  std::string message;
};

enum class Tok { End, Open, Close, ParenOpen, ParenClose, Quoted, Word };

struct Token {
  Tok kind = Tok::End;
  std::string text;
  int line = 0;
};

class Lexer {
 public:
  explicit Lexer(const std::string& text) : s_(text) {}

  // The reference points at the lexer's single lookahead slot. It keeps its content until the next
  // token is scanned, so copy what is needed before reading on.
  const Token& Peek() {
    if (!peeked_) {
      next_ = Scan();
      peeked_ = true;
    }
    return next_;
  }
  Token Next() {
    Peek();
    peeked_ = false;
    return next_;
  }
  int Line() const { return line_; }

 private:
  static bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  }

  // Blanks and comments may alternate, hence the outer loop. Lines are counted only while skipping
  // blanks: the comment skip stops in front of its newline, and no token can hold one, so none is
  // missed.
  Token Scan() {
    for (;;) {
      while (pos_ < s_.size() && Blank(s_[pos_])) {
        if (s_[pos_] == '\n') ++line_;
        ++pos_;
      }
      // Tested only where a token would start, so "//" inside a word or a quoted text is part of
      // it: a//b stays one word.
      if (pos_ + 1 < s_.size() && s_[pos_] == '/' && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
        continue;
      }
      break;
    }
    Token t;
    t.line = line_;
    if (pos_ >= s_.size()) return t;
    const char c = s_[pos_];
    switch (c) {
      case '{':
        ++pos_;
        t.kind = Tok::Open;
        return t;
      case '}':
        ++pos_;
        t.kind = Tok::Close;
        return t;
      case '(':
        ++pos_;
        t.kind = Tok::ParenOpen;
        return t;
      case ')':
        ++pos_;
        t.kind = Tok::ParenClose;
        return t;
      default: break;
    }
    if (c == '"') {
      const size_t start = ++pos_;
      while (pos_ < s_.size() && s_[pos_] != '"' && s_[pos_] != '\n') ++pos_;
      // Quoted text must end on its own line, so a forgotten quote is reported where it was opened
      // and does not swallow the lines after it. There are no escapes: a backslash is an ordinary
      // character.
      if (pos_ >= s_.size() || s_[pos_] != '"') throw Failure{t.line, "unterminated quoted text"};
      t.kind = Tok::Quoted;
      t.text = s_.substr(start, pos_ - start);
      ++pos_;
      return t;
    }
    const size_t start = pos_;
    // Brackets and quotes end a word without a blank, so "(64" gives "(" and "64". The first
    // character is none of these, so a word has at least one character and the scan always moves
    // on.
    while (pos_ < s_.size() && !Blank(s_[pos_]) && s_[pos_] != '{' && s_[pos_] != '}' && s_[pos_] != '(' &&
           s_[pos_] != ')' && s_[pos_] != '"')
      ++pos_;
    t.kind = Tok::Word;
    t.text = s_.substr(start, pos_ - start);
    return t;
  }

  const std::string& s_;
  size_t pos_ = 0;
  int line_ = 1;
  Token next_;
  bool peeked_ = false;
};

const char* Describe(const Token& t) {
  switch (t.kind) {
    case Tok::End: return "the end of the file";
    case Tok::Open: return "\"{\"";
    case Tok::Close: return "\"}\"";
    case Tok::ParenOpen: return "\"(\"";
    case Tok::ParenClose: return "\")\"";
    case Tok::Quoted: return "a quoted text";
    case Tok::Word: return "a word";
  }
  return "?";
}

void Expect(Lexer& lex, Tok kind, const char* what) {
  const Token t = lex.Next();
  if (t.kind != kind) throw Failure{t.line, std::string("expected ") + what + ", found " + Describe(t)};
}

// The whole text must be a number: "12abc" fails because parsing stops before the end. from_chars
// takes no leading plus, so one is skipped here, but it does accept "inf" and "nan", which the
// isfinite test turns away.
bool IsNumber(const std::string& s, double& value) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  if (*b == '+') ++b;
  const auto r = std::from_chars(b, e, value);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(value);
}

double Number(Lexer& lex) {
  const Token t = lex.Next();
  double v = 0;
  if (t.kind != Tok::Word || !IsNumber(t.text, v))
    throw Failure{t.line, "expected a number, found " +
                              (t.kind == Tok::Word ? "\"" + t.text + "\"" : std::string(Describe(t)))};
  // The limit holds for every number read, texture offsets and scales included. 1048576 itself
  // still passes.
  if (std::fabs(v) > kMaxCoordinate) throw Failure{t.line, "number out of range: " + t.text};
  return v;
}

Vec3 Point(Lexer& lex) {
  Expect(lex, Tok::ParenOpen, "\"(\"");
  Vec3 p;
  p.x = Number(lex);
  p.y = Number(lex);
  p.z = Number(lex);
  Expect(lex, Tok::ParenClose, "\")\"");
  return p;
}

// Called with the opening brace already consumed; consumes the closing one. Whether the sides
// enclose a space is not checked here, and "{ }" gives a brush without sides.
Brush ReadBrush(Lexer& lex, int line) {
  Brush b;
  b.line = line;
  for (;;) {
    const Token& t = lex.Peek();
    if (t.kind == Tok::Close) {
      lex.Next();
      return b;
    }
    if (t.kind != Tok::ParenOpen)
      throw Failure{t.line, std::string("open brush: expected a plane or \"}\", found ") + Describe(t)};
    BrushSide side;
    // Taken before the points are read, because t refers to the lookahead slot that they
    // overwrite.
    side.line = t.line;
    for (auto& p : side.points) p = Point(lex);
    const Token name = lex.Next();
    if (name.kind != Tok::Word)
      throw Failure{name.line, std::string("expected a texture name, found ") + Describe(name)};
    side.texture = name.text;
    side.offset[0] = Number(lex);
    side.offset[1] = Number(lex);
    side.rotation = Number(lex);
    side.scale[0] = Number(lex);
    side.scale[1] = Number(lex);
    // Content flags, surface flags and value are optional.
    double ignored = 0;
    // At most three numbers are dropped, and only from the line on which the side began, so
    // nothing on a following line is taken for a flag.
    for (int i = 0; i < 3 && lex.Peek().kind == Tok::Word && lex.Peek().line == side.line &&
                    IsNumber(lex.Peek().text, ignored);
         ++i)
      lex.Next();
    b.sides.push_back(std::move(side));
  }
}

// Called with the outer brace consumed and the word patchDef2 only peeked at. The block has a
// brace of its own inside the outer one, so two closing braces are read at the end.
Patch ReadPatch(Lexer& lex, int line) {
  Patch p;
  p.line = line;
  lex.Next();  // patchDef2
  Expect(lex, Tok::Open, "\"{\"");
  const Token name = lex.Next();
  if (name.kind != Tok::Word)
    throw Failure{name.line, std::string("expected a texture name, found ") + Describe(name)};
  p.texture = name.text;
  Expect(lex, Tok::ParenOpen, "\"(\"");
  // Peeked before the numbers are consumed, so that a bad size is reported on the line that holds
  // it.
  const int dimsLine = lex.Peek().line;
  const double rows = Number(lex), columns = Number(lex);
  for (int i = 0; i < 3; ++i) Number(lex);
  Expect(lex, Tok::ParenClose, "\")\"");
  // Checked while still doubles, so the casts below are exact and the grid has at most 255 * 255 =
  // 65025 points. Even sizes pass here.
  if (rows < 1 || columns < 1 || rows > 255 || columns > 255 || rows != std::floor(rows) ||
      columns != std::floor(columns))
    throw Failure{dimsLine, "bad patch size"};
  p.rows = static_cast<int>(rows);
  p.columns = static_cast<int>(columns);
  Expect(lex, Tok::ParenOpen, "\"(\"");
  for (int r = 0; r < p.rows; ++r) {
    Expect(lex, Tok::ParenOpen, "\"(\"");
    for (int c = 0; c < p.columns; ++c) {
      Expect(lex, Tok::ParenOpen, "\"(\"");
      PatchPoint pt;
      pt.pos.x = Number(lex);
      pt.pos.y = Number(lex);
      pt.pos.z = Number(lex);
      pt.st[0] = Number(lex);
      pt.st[1] = Number(lex);
      Expect(lex, Tok::ParenClose, "\")\"");
      p.points.push_back(pt);
    }
    Expect(lex, Tok::ParenClose, "\")\"");
  }
  Expect(lex, Tok::ParenClose, "\")\"");
  Expect(lex, Tok::Close, "\"}\" closing the patch");
  Expect(lex, Tok::Close, "\"}\" closing the patch block");
  return p;
}

Entity ReadEntity(Lexer& lex, int line) {
  Entity e;
  e.line = line;
  for (;;) {
    const Token t = lex.Next();
    switch (t.kind) {
      case Tok::Close: return e;
      case Tok::Quoted: {
        const Token v = lex.Next();
        if (v.kind != Tok::Quoted) throw Failure{v.line, "key \"" + t.text + "\" has no quoted value"};
        e.keys.emplace_back(t.text, v.text);
        break;
      }
      case Tok::Open: {
        // A word after the brace names a block type, of which only patchDef2 is known. Everything
        // else goes to ReadBrush, which reports what does not fit.
        const Token& inner = lex.Peek();
        if (inner.kind == Tok::Word && inner.text == "patchDef2") {
          e.patches.push_back(ReadPatch(lex, t.line));
        } else if (inner.kind == Tok::Word) {
          throw Failure{inner.line, "unsupported block \"" + inner.text + "\""};
        } else {
          e.brushes.push_back(ReadBrush(lex, t.line));
        }
        break;
      }
      case Tok::End:
        throw Failure{t.line, "missing \"}\" of the entity opened on line " + std::to_string(line)};
      default: throw Failure{t.line, std::string("unexpected ") + Describe(t) + " in an entity"};
    }
  }
}

}  // namespace

// On success the error is left as it was. The lexer refers to the text without copying it, which
// holds because it lives only inside this call.
std::optional<MapSource> ReadMapSource(const std::string& text, MapError& error) {
  Lexer lex(text);
  MapSource map;
  try {
    for (;;) {
      const Token t = lex.Next();
      if (t.kind == Tok::End) break;
      if (t.kind != Tok::Open)
        throw Failure{t.line, std::string("expected \"{\" of an entity, found ") + Describe(t)};
      map.entities.push_back(ReadEntity(lex, t.line));
    }
  } catch (const Failure& f) {
    error = MapError{f.line, f.message};
    return std::nullopt;
  }
  return map;
}

}  // namespace mapc
