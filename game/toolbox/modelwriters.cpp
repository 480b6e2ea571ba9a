/*
 * Saves an engine mesh as a chunked B3D file or as OBJ text, and pulls the texture names back out
 * of a B3D file. On the B3D side, opening a chunk writes a zero length and remembers where the
 * payload starts; closing it seeks back to fill in the real length, so every begin needs its end,
 * innermost first. SaveB3D and ReadB3DTextures point the shared stream at a local one and clear
 * the pointer before that goes away. With no stream set the primitives write nothing and read
 * zeros or empty text. SaveOBJ uses its own stream and leaves the shared state alone.
 */
#include "game/toolbox/modelwriters.h"

#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "runtime/core/files.h"
#include "runtime/core/text.h"

namespace game {

std::string B3DTextureNames[B3DTextureCount + 1];

namespace {

constexpr int kMaxDepth = 100;

rt::Stream* B3DStream = nullptr;
int B3DChunkDepth = 0;
// Indexed by depth, so slot 0 stays unused. While writing, a slot holds the position where the
// payload starts; while reading, the position where it ends. The two meanings are the reason a
// stack built by one side is of no use to the other.
int64_t B3DChunkStack[kMaxDepth + 1] = {};

// Brushes written: one per surface, and never fewer than the texture slots.
int BrushCount(engine::Entity mesh) {
  // Every "TRIS" chunk names brush s - 1, so there must be a brush per surface. Three surfaces
  // give seven brushes, ten give ten.
  const int surfaces = engine::CountSurfaces(mesh);
  return surfaces > B3DTextureCount ? surfaces : B3DTextureCount;
}

}  // namespace

void B3DBeginWrite(rt::Stream* stream) {
  B3DStream = stream;
  B3DChunkDepth = 0;
}

void B3DWriteByte(int value) {
  if (B3DStream) B3DStream->WriteByte(value);
}
void B3DWriteInt(int value) {
  if (B3DStream) B3DStream->WriteInt(value);
}
void B3DWriteFloat(float value) {
  if (B3DStream) B3DStream->WriteFloat(value);
}

void B3DWriteString(const std::string& text) {
  for (const char c : text) {
    if (c == '\0') break;
    // Through unsigned char, so that characters above 127 go out as 128 to 255 and not as negative
    // numbers.
    B3DWriteByte(static_cast<unsigned char>(c));
  }
  B3DWriteByte(0);
}

void B3DBeginChunk(const std::string& tag) {
  if (!B3DStream || B3DChunkDepth >= kMaxDepth) return;
  ++B3DChunkDepth;
  // A tag takes exactly four bytes: shorter ones are padded with spaces, longer ones cut.
  for (int i = 0; i < 4; ++i)
    B3DWriteByte(i < static_cast<int>(tag.size()) ? tag[static_cast<size_t>(i)] : ' ');
  B3DWriteInt(0);
  // Taken after the length field, because a chunk's length counts neither its tag nor the field
  // itself.
  B3DChunkStack[B3DChunkDepth] = B3DStream->Pos();
}

void B3DEndChunk() {
  if (!B3DStream || B3DChunkDepth <= 0) return;
  const int64_t end = B3DStream->Pos();
  const int64_t start = B3DChunkStack[B3DChunkDepth];
  // The length field is the four bytes before the payload. A chunk whose tag is at 12 has its
  // length at 16 and its payload from 20; ending at 60, it gets 40 written at 16.
  B3DStream->Seek(start - 4);
  B3DStream->WriteInt(static_cast<int32_t>(end - start));
  // Back to the end, or the next write would overwrite the payload.
  B3DStream->Seek(end);
  --B3DChunkDepth;
}

int B3DReadByte() { return B3DStream ? B3DStream->ReadByte() : 0; }
int B3DReadInt() { return B3DStream ? B3DStream->ReadInt() : 0; }
float B3DReadFloat() { return B3DStream ? B3DStream->ReadFloat() : 0.0f; }

std::string B3DReadString() {
  std::string text;
  while (B3DStream && !B3DStream->Eof()) {
    const int c = B3DStream->ReadByte();
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

std::string B3DReadChunk() {
  if (!B3DStream || B3DChunkDepth >= kMaxDepth) return {};
  // An inner chunk may not reach past its parent; at depth 0 the file's size is the bound.
  const int64_t limit = B3DChunkDepth > 0 ? B3DChunkStack[B3DChunkDepth] : B3DStream->Size();
  if (limit - B3DStream->Pos() < 8) return {};
  const std::string tag = B3DStream->ReadString(4);
  const int32_t length = B3DStream->ReadInt();
  const int64_t end = B3DStream->Pos() + length;
  // A refused header has already been read, so the stream then stands eight bytes further on while
  // the depth is unchanged.
  if (length < 0 || end > limit) return {};
  ++B3DChunkDepth;
  B3DChunkStack[B3DChunkDepth] = end;
  return tag;
}

int B3DChunkBytesLeft() {
  if (!B3DStream || B3DChunkDepth <= 0) return 0;
  // Reads are not stopped at the chunk's end, so the position can lie beyond it; that counts as
  // nothing left.
  const int64_t left = B3DChunkStack[B3DChunkDepth] - B3DStream->Pos();
  return left > 0 ? static_cast<int>(left) : 0;
}

void WriteB3DMesh(engine::Entity mesh) {
  const int surfaces = engine::CountSurfaces(mesh);
  B3DBeginChunk("MESH");
  // No brush for the mesh as a whole; each "TRIS" chunk names its own.
  B3DWriteInt(-1);
  B3DBeginChunk("VRTS");
  B3DWriteInt(3);
  B3DWriteInt(1);
  B3DWriteInt(2);
  for (int s = 1; s <= surfaces; ++s) {
    const engine::Surface surface = engine::GetSurface(mesh, s);
    for (int v = 0; v < engine::CountVertices(surface); ++v) {
      for (const float value :
           {engine::VertexX(surface, v), engine::VertexY(surface, v), engine::VertexZ(surface, v),
            engine::VertexNX(surface, v), engine::VertexNY(surface, v), engine::VertexNZ(surface, v),
            engine::VertexRed(surface, v) / 255.0f, engine::VertexGreen(surface, v) / 255.0f,
            engine::VertexBlue(surface, v) / 255.0f, engine::VertexAlpha(surface, v),
            engine::VertexU(surface, v), engine::VertexV(surface, v)})
        B3DWriteFloat(value);
    }
  }
  B3DEndChunk();
  // All surfaces share one vertex list, while the engine numbers vertices per surface. With
  // surfaces of 4 and 3 vertices, vertex 0 of the second is written as 4. This holds only while
  // both loops visit the surfaces in the same order.
  int base = 0;
  for (int s = 1; s <= surfaces; ++s) {
    const engine::Surface surface = engine::GetSurface(mesh, s);
    B3DBeginChunk("TRIS");
    B3DWriteInt(s - 1);
    for (int t = 0; t < engine::CountTriangles(surface); ++t)
      for (int corner = 0; corner < 3; ++corner)
        B3DWriteInt(base + engine::TriangleVertex(surface, t, corner));
    B3DEndChunk();
    base += engine::CountVertices(surface);
  }
  B3DEndChunk();
}

bool SaveB3D(engine::Entity mesh, const std::string& path) {
  auto stream = rt::Stream::OpenWrite(path);
  if (!stream) return false;
  B3DBeginWrite(stream.get());
  B3DBeginChunk("BB3D");
  B3DWriteInt(1);
  B3DBeginChunk("TEXS");
  for (int i = 1; i <= B3DTextureCount; ++i) {
    B3DWriteString(B3DTextureNames[i]);
    B3DWriteInt(1);
    B3DWriteInt(1);
    for (const float value : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}) B3DWriteFloat(value);
  }
  B3DEndChunk();
  for (int i = 0; i < BrushCount(mesh); ++i) {
    B3DBeginChunk("BRUS");
    B3DWriteInt(1);
    B3DWriteString("brush" + std::to_string(i));
    for (const float value : {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}) B3DWriteFloat(value);
    B3DWriteInt(1);
    B3DWriteInt(2);
    B3DWriteInt(i < B3DTextureCount ? i : -1);
    B3DEndChunk();
  }
  B3DBeginChunk("NODE");
  B3DWriteString("asteroid");
  // Position, scale, then rotation as a quaternion with w first: a node that leaves the mesh where
  // it is.
  for (const float value : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}) B3DWriteFloat(value);
  WriteB3DMesh(mesh);
  B3DEndChunk();
  B3DEndChunk();
  // Success needs both clean writes and a successful close, since buffered data may fail only
  // then.
  const bool ok = !stream->WriteFailed() && stream->Close();
  B3DStream = nullptr;
  return ok;
}

namespace {

std::string ObjNumber(float value) { return rt::FloatToString(value); }

// Zero of either sign and NaN are written as 0.
std::string ObjNormal(float value) {
  return (value == 0.0f || std::isnan(value)) ? std::string("0") : ObjNumber(value);
}

}  // namespace

bool SaveOBJ(engine::Entity mesh, const std::string& path) {
  auto stream = rt::Stream::OpenWrite(path);
  if (!stream) return false;
  const int surfaces = engine::CountSurfaces(mesh);
  for (int s = 1; s <= surfaces; ++s) {
    const engine::Surface surface = engine::GetSurface(mesh, s);
    for (int v = 0; v < engine::CountVertices(surface); ++v)
      stream->WriteLine("v " + ObjNumber(engine::VertexX(surface, v)) + " " +
                        ObjNumber(engine::VertexY(surface, v)) + " " +
                        ObjNumber(engine::VertexZ(surface, v)));
  }
  for (int s = 1; s <= surfaces; ++s) {
    const engine::Surface surface = engine::GetSurface(mesh, s);
    for (int v = 0; v < engine::CountVertices(surface); ++v)
      stream->WriteLine("vn " + ObjNormal(engine::VertexNX(surface, v)) + " " +
                        ObjNormal(engine::VertexNY(surface, v)) + " " +
                        ObjNormal(engine::VertexNZ(surface, v)));
  }
  for (int s = 1; s <= surfaces; ++s) {
    const engine::Surface surface = engine::GetSurface(mesh, s);
    // V is negated because OBJ counts it upward. With repeating textures -v samples the same point
    // as 1 - v.
    for (int v = 0; v < engine::CountVertices(surface); ++v)
      stream->WriteLine("vt " + ObjNumber(engine::VertexU(surface, v)) + " " +
                        ObjNumber(-engine::VertexV(surface, v)));
  }
  // OBJ indices start at 1 and run on through the whole file. After a first surface of 4 vertices
  // the base is 5. Positions and texture coordinates were written in the same order, so one index
  // serves for both.
  int base = 1;
  for (int s = 1; s <= surfaces; ++s) {
    const engine::Surface surface = engine::GetSurface(mesh, s);
    for (int t = 0; t < engine::CountTriangles(surface); ++t) {
      std::string line = "f";
      for (int corner = 0; corner < 3; ++corner) {
        const std::string index = std::to_string(base + engine::TriangleVertex(surface, t, corner));
        line += " " + index + "/" + index;
      }
      stream->WriteLine(line);
    }
    base += engine::CountVertices(surface);
  }
  return !stream->WriteFailed() && stream->Close();
}

std::vector<std::string> ReadB3DTextures(const std::string& path) {
  constexpr size_t kEntries = 99;
  std::vector<std::string> result(kEntries);
  auto stream = rt::Stream::OpenRead(path);
  if (!stream) return result;
  B3DStream = stream.get();
  B3DChunkDepth = 0;
  // The outer tag is not compared; it is enough that a chunk fits. The integer after it is the
  // version, read only to get past it.
  if (!B3DReadChunk().empty()) {
    B3DReadInt();
    const std::string folder = rt::ExtractDir(path) + "/";
    size_t i = 1;
    const int outer = B3DChunkDepth;
    while (B3DChunkDepth == outer && B3DChunkBytesLeft() > 0) {
      const std::string tag = B3DReadChunk();
      if (tag != "TEXS") break;
      // name, flags, blend and five floats: at least 29 bytes per entry
      while (B3DChunkBytesLeft() > 0 && i < kEntries) {
        const std::string name = B3DReadString();
        result[i++] = folder + rt::StripExt(name);
        // Seven fields of four bytes follow the name. If they are cut short the name is still
        // kept, but reading ends here.
        if (B3DChunkBytesLeft() < 28) break;
        for (int skip = 0; skip < 7; ++skip) B3DReadInt();
      }
      break;
    }
  }
  B3DStream = nullptr;
  return result;
}

}  // namespace game
