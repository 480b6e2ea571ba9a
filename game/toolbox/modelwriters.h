// Model writers and the B3D texture reader: an engine mesh saved as a B3D model (the chunked
// format the engine's LoadAnimMesh reads) or as Wavefront OBJ text, and the texture names of a
// B3D file. The chunk primitives share one process-wide state (stream, depth, stack of open
// chunks), so writing and reading must not interleave; chunks nest at most 100 deep.
//
// B3D: one "BB3D" chunk (version 1) with "TEXS" (the seven names of B3DTextureNames), one
// "BRUS" per surface (at least seven: brush i uses texture i, brushes past the seventh use no
// texture) and the "NODE" "asteroid" holding the "MESH": "VRTS" with normals, colours and one
// set of 2D coordinates, and one "TRIS" per surface. Vertex colours are written as B3D stores
// them: red, green and blue on 0-1 (the engine's 0-255 divided by 255), alpha as it is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/handles.h"
#include "runtime/core/stream.h"

namespace game {

inline constexpr int B3DTextureCount = 7;
// Entries 1 .. B3DTextureCount are written into "TEXS" (all empty unless set).
extern std::string B3DTextureNames[B3DTextureCount + 1];

// False when the file cannot be created or written completely.
bool SaveB3D(engine::Entity mesh, const std::string& path);
// The "MESH" chunk of the mesh into the current B3D stream.
void WriteB3DMesh(engine::Entity mesh);
// OBJ text ("v", "vn", "vt", "f" lines ending in CR LF); false when the file cannot be written.
bool SaveOBJ(engine::Entity mesh, const std::string& path);
// 99 entries; from entry 1 the names of the first "TEXS" chunk in file order, each as the
// folder of path + "/" + the name without its extension. A missing or broken file, or one
// whose first inner chunk is not "TEXS", gives the entries read so far (all "" for none).
std::vector<std::string> ReadB3DTextures(const std::string& path);

// Chunk primitives on the current stream.
void B3DBeginWrite(rt::Stream* stream);
void B3DWriteByte(int value);
void B3DWriteInt(int value);
void B3DWriteFloat(float value);
// The characters up to the first zero byte, then one zero byte.
void B3DWriteString(const std::string& text);
void B3DBeginChunk(const std::string& tag);
void B3DEndChunk();
int B3DReadByte();
int B3DReadInt();
float B3DReadFloat();
std::string B3DReadString();
// Reads a chunk header and enters the chunk; "" when no chunk fits (the end of the enclosing
// chunk, the nesting limit, a length that leaves the file).
std::string B3DReadChunk();
int B3DChunkBytesLeft();

}  // namespace game
