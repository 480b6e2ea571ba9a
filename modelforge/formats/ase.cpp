#include "modelforge/formats/ase.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "modelforge/formats/unify.h"
#include "runtime/core/files.h"

namespace modelforge {

namespace {

// Lines arrive in pieces of at most this many bytes, the newline included.
constexpr std::size_t kLinePiece = 2047;

bool IsSeparator(char c) { return c >= 1 && c <= 32; }

// Splits text at the separators (characters 1 to 32).
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}
  // The next token, or an empty view at the end.
  std::string_view Next() {
    while (pos_ < text_.size() && IsSeparator(text_[pos_])) {
      ++pos_;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSeparator(text_[pos_])) {
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// An integer as the C library's atoi reads the start of a token (0 when there is none).
std::int64_t ParseInt(std::string_view token) {
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error == std::errc::result_out_of_range) {
    return token.starts_with('-') ? INT64_MIN : INT64_MAX;
  }
  return error == std::errc() ? value : 0;
}

// A number in the C locale, from the start of the token (0 when there is none).
double ParseNumber(std::string_view token) {
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc() ? value : 0;
}

// One line: its keyword (after the first "*", or "}") and the text after the keyword.
struct Line {
  std::string_view text;
  std::string_view keyword;
  std::string_view rest;

  // True when the first token after the keyword is "{".
  bool OpensBlock() const { return Tokens(rest).Next() == "{"; }
};

struct Face {
  std::array<std::int64_t, 3> vertex{0, 0, 0};
  std::array<std::int64_t, 3> tex{0, 0, 0};
};

class AseReader {
 public:
  AseReader(std::string_view text, ModelStore& store)
      : text_(text), store_(store), budget_(text.size() / 8) {}

  void Read() {
    Line line;
    while (NextLine(line)) {
      if (line.keyword == "GEOMOBJECT") {
        ReadGeomObject();
      } else if (line.OpensBlock()) {
        SkipBlock();
      }
    }
    std::size_t frames = 0;
    for (const auto& object : store_.m_transferObjects) {
      if (object) {
        frames = std::max(frames, object->m_frames.size());
      }
    }
    store_.m_transferFrameNames.assign(frames, "From ASE");
  }

 private:
  // The next line piece; false at the end of the text.
  bool NextLine(Line& line) {
    if (pos_ >= text_.size()) {
      return false;
    }
    std::size_t end = std::min(text_.size(), pos_ + kLinePiece);
    const std::size_t newline = text_.find('\n', pos_);
    if (newline != std::string_view::npos && newline < end) {
      end = newline + 1;
    }
    line.text = text_.substr(pos_, end - pos_);
    pos_ = end;
    // The line is text up to its first zero byte.
    line.text = line.text.substr(0, line.text.find('\0'));
    line.keyword = {};
    line.rest = {};
    const std::size_t mark = line.text.find_first_of("*}");
    if (mark == std::string_view::npos) {
      return true;
    }
    if (line.text[mark] == '}') {
      line.keyword = line.text.substr(mark, 1);
      line.rest = line.text.substr(mark + 1);
      return true;
    }
    std::size_t stop = mark + 1;
    while (stop < line.text.size() && !IsSeparator(line.text[stop])) {
      ++stop;
    }
    line.keyword = line.text.substr(mark + 1, stop - mark - 1);
    line.rest = line.text.substr(stop);
    return true;
  }

  // Skips the block just entered: a line whose first token is "}" ends a block, a line whose
  // second token is "{" opens a nested one. Ends at the end of the text as well.
  void SkipBlock() {
    std::size_t depth = 1;
    Line line;
    while (depth > 0 && NextLine(line)) {
      Tokens tokens(line.text);
      const std::string_view first = tokens.Next();
      if (first == "}") {
        --depth;
      } else if (tokens.Next() == "{") {
        ++depth;
      }
    }
  }

  void ReadGeomObject() {
    object_ = std::make_unique<ModelObject>();
    object_->m_type = kMeshObject;
    faces_.clear();
    texCoords_.clear();
    vertexCount_ = 0;
    faceCount_ = 0;
    texCount_ = 0;
    faceListRead_ = false;
    texListRead_ = false;
    texFaceListRead_ = false;

    Line line;
    while (NextLine(line) && line.keyword != "}") {
      if (line.keyword == "NODE_NAME") {
        object_->m_name = NodeName(line.rest);
      } else if (line.keyword == "MESH") {
        ReadMesh();
      } else if (line.keyword == "MESH_ANIMATION") {
        FindMesh();
      } else if (line.OpensBlock()) {
        SkipBlock();
      }
    }

    if (!faceListRead_ || !texListRead_ || !texFaceListRead_ || object_->m_frames.empty()) {
      object_.reset();
      return;
    }
    std::vector<Corner> corners;
    corners.reserve(3 * faces_.size());
    for (const Face& face : faces_) {
      for (int c = 0; c < 3; ++c) {
        TexPair tex{0, 0};
        const std::int64_t t = face.tex[static_cast<std::size_t>(c)];
        if (t >= 0 && t < static_cast<std::int64_t>(texCoords_.size())) {
          tex = {static_cast<float>(texCoords_[static_cast<std::size_t>(t)].u),
                 static_cast<float>(texCoords_[static_cast<std::size_t>(t)].v)};
        }
        corners.push_back({static_cast<std::int32_t>(face.vertex[static_cast<std::size_t>(c)]), tex});
      }
    }
    UnifyAndSplit(*object_, corners);
    store_.m_transferObjects.push_back(std::move(object_));
  }

  // The name after the keyword: leading spaces, control characters, double quotes and bytes
  // above 127 are skipped; the name ends at the next double quote or the line end.
  static std::string NodeName(std::string_view rest) {
    std::size_t start = 0;
    while (start < rest.size()) {
      const auto c = static_cast<unsigned char>(rest[start]);
      if (c > 32 && c != '"' && c < 128) {
        break;
      }
      ++start;
    }
    std::size_t end = start;
    while (end < rest.size() && rest[end] != '"' && rest[end] != '\r' && rest[end] != '\n') {
      ++end;
    }
    return std::string(rest.substr(start, end - start));
  }

  void FindMesh() {
    Line line;
    while (NextLine(line) && line.keyword != "}") {
      if (line.keyword == "MESH") {
        ReadMesh();
      } else if (line.OpensBlock()) {
        SkipBlock();
      }
    }
  }

  // A count line: the object's count takes the value while it is 0; false when it differs.
  // A count beyond what the text could list is taken as differing.
  bool TakeCount(const Line& line, std::int64_t& count) const {
    const std::int64_t value = ParseInt(Tokens(line.rest).Next());
    if (count == 0) {
      if (value < 0 || static_cast<std::uint64_t>(value) > budget_) {
        return value == 0;
      }
      count = value;
    }
    return count == value;
  }

  // Takes `count` entries from the budget of entries the text can fill; false when spent.
  bool Spend(std::int64_t count) {
    if (static_cast<std::uint64_t>(count) > budget_) {
      return false;
    }
    budget_ -= static_cast<std::uint64_t>(count);
    return true;
  }

  // One mesh block, one frame.
  void ReadMesh() {
    std::optional<ModelFrame> frame;
    bool havePositions = false;
    bool haveNormals = false;
    Line line;
    while (NextLine(line) && line.keyword != "}") {
      const std::string_view key = line.keyword;
      bool countsAgree = true;
      if (key == "MESH_NUMVERTEX") {
        countsAgree = TakeCount(line, vertexCount_);
      } else if (key == "MESH_NUMFACES" || key == "MESH_NUMTVFACES") {
        countsAgree = TakeCount(line, faceCount_);
      } else if (key == "MESH_NUMTVERTEX") {
        countsAgree = TakeCount(line, texCount_);
      } else if ((key == "MESH_VERTEX_LIST" || key == "MESH_NORMALS") && vertexCount_ >= 1) {
        const bool positions = key == "MESH_VERTEX_LIST";
        if (!frame) {
          frame.emplace();
        }
        std::vector<Vec3>& list = positions ? frame->m_positions : frame->m_normals;
        if (list.empty()) {
          if (!Spend(vertexCount_)) {
            SkipBlock();
            SkipBlock();
            return;
          }
          list.resize(static_cast<std::size_t>(vertexCount_));
        }
        ReadVectors(list, positions ? "MESH_VERTEX" : "MESH_VERTEXNORMAL");
        (positions ? havePositions : haveNormals) = true;
      } else if (key == "MESH_FACE_LIST" && !faceListRead_ && faceCount_ >= 1) {
        MakeFaces();
        faceListRead_ = true;
        ReadFaceList();
      } else if (key == "MESH_TVERTLIST" && !texListRead_ && texCount_ >= 1) {
        if (!Spend(texCount_)) {
          SkipBlock();
          SkipBlock();
          return;
        }
        texCoords_.assign(static_cast<std::size_t>(texCount_), TexCoord{});
        texListRead_ = true;
        ReadTexVertices();
      } else if (key == "MESH_TFACELIST" && !texFaceListRead_ && faceCount_ >= 1) {
        MakeFaces();
        texFaceListRead_ = true;
        ReadTexFaces();
      } else if (line.OpensBlock()) {
        SkipBlock();
      }
      if (!countsAgree) {
        SkipBlock();  // the rest of this mesh block; its frame is discarded
        return;
      }
    }
    if (frame && havePositions && haveNormals) {
      object_->m_frames.push_back(std::move(*frame));
    }
  }

  void MakeFaces() {
    if (faces_.empty() && Spend(faceCount_)) {
      faces_.resize(static_cast<std::size_t>(faceCount_));
    }
  }

  // The index token of a list line, when it lies in [0, size).
  static std::optional<std::size_t> ListIndex(std::string_view token, std::size_t size) {
    const std::int64_t index = ParseInt(token);
    if (index < 0 || static_cast<std::uint64_t>(index) >= size) {
      return std::nullopt;
    }
    return static_cast<std::size_t>(index);
  }

  // A block of "<item> index x y z" lines into `list`, ASE (x, y, z) as internal (x, z, -y).
  void ReadVectors(std::vector<Vec3>& list, std::string_view item) {
    Line line;
    while (NextLine(line) && line.keyword != "}") {
      if (line.keyword == item) {
        Tokens tokens(line.rest);
        const auto index = ListIndex(tokens.Next(), list.size());
        const double x = ParseNumber(tokens.Next());
        const double y = ParseNumber(tokens.Next());
        const double z = ParseNumber(tokens.Next());
        if (index) {
          list[*index] = {x, z, -y};
        }
      } else if (line.OpensBlock()) {
        SkipBlock();
      }
    }
  }

  // "*MESH_FACE 0: A: 1 B: 2 C: 3 ...": the face index before the colon, then the labels.
  void ReadFaceList() {
    Line line;
    while (NextLine(line) && line.keyword != "}") {
      if (line.keyword == "MESH_FACE") {
        Tokens tokens(line.rest);
        const auto index = ListIndex(tokens.Next(), faces_.size());
        std::array<std::optional<std::int64_t>, 3> corner;
        for (std::string_view token = tokens.Next(); !token.empty(); token = tokens.Next()) {
          if (token.size() == 2 && token[1] == ':' && token[0] >= 'A' && token[0] <= 'C') {
            corner[static_cast<std::size_t>(token[0] - 'A')] = ParseInt(tokens.Next());
          }
        }
        // A face whose corners are missing or name a vertex the mesh lacks is ignored.
        bool valid = index.has_value();
        for (const auto& c : corner) {
          valid = valid && c && *c >= 0 && *c < vertexCount_;
        }
        if (valid) {
          faces_[*index].vertex = {*corner[0], *corner[1], *corner[2]};
        }
      } else if (line.OpensBlock()) {
        SkipBlock();
      }
    }
  }

  void ReadTexVertices() {
    Line line;
    while (NextLine(line) && line.keyword != "}") {
      if (line.keyword == "MESH_TVERT") {
        Tokens tokens(line.rest);
        const auto index = ListIndex(tokens.Next(), texCoords_.size());
        const double u = ParseNumber(tokens.Next());
        const double v = ParseNumber(tokens.Next());
        if (index) {
          texCoords_[*index] = {u, 1 - v};
        }
      } else if (line.OpensBlock()) {
        SkipBlock();
      }
    }
  }

  void ReadTexFaces() {
    Line line;
    while (NextLine(line) && line.keyword != "}") {
      if (line.keyword == "MESH_TFACE") {
        Tokens tokens(line.rest);
        const auto index = ListIndex(tokens.Next(), faces_.size());
        const std::int64_t a = ParseInt(tokens.Next());
        const std::int64_t b = ParseInt(tokens.Next());
        const std::int64_t c = ParseInt(tokens.Next());
        if (index) {
          faces_[*index].tex = {a, b, c};
        }
      } else if (line.OpensBlock()) {
        SkipBlock();
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  ModelStore& store_;
  std::uint64_t budget_;  // list entries the text can still fill (8 bytes of text each)

  // Parse state of the object being read.
  std::unique_ptr<ModelObject> object_;
  std::vector<Face> faces_;
  std::vector<TexCoord> texCoords_;
  std::int64_t vertexCount_ = 0;
  std::int64_t faceCount_ = 0;
  std::int64_t texCount_ = 0;
  bool faceListRead_ = false;
  bool texListRead_ = false;
  bool texFaceListRead_ = false;
};

}  // namespace

FormatResult LoadAse(const std::string& path, ModelStore& store) {
  const auto bytes = rt::ReadFileBytes(path);
  if (!bytes) {
    return {kLoadError, {}};
  }
  return ReadAse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), store);
}

FormatResult ReadAse(std::string_view text, ModelStore& store) {
  AseReader(text, store).Read();
  return {};
}

}  // namespace modelforge
