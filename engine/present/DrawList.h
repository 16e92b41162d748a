#pragma once
// The draw calls of a frame written down instead of drawn: what each drawable asked a
// RenderContext to do, with every value that decides its pixels. Two lists can be compared
// drawable by drawable (the same calls with the same values draw the same pixels), and a list
// can be played back into a RenderContext later in the same frame.
//
// A recorded call keeps a pointer to its texture: a list is played back only in the frame it
// was recorded in. Comparisons use the texture's address and content serial, never the
// texture itself, so comparing against an older frame is safe after the texture is gone.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/present/RenderContext.h"

namespace eng {

class Texture;

struct DrawCommand {
  enum class Kind : uint8_t { Clear, Quad, Triangles, FillRect, FillQuad, PushClip, PopClip };
  Kind kind = Kind::Quad;
  const Texture* texture = nullptr;
  uint64_t textureSerial = 0;
  ScreenRect rect;  // Quad: the source; FillRect, PushClip: the rectangle
  Quad quad;        // Quad, FillQuad
  Color color;      // tint or fill colour
  uint32_t vertexBegin = 0, vertexCount = 0;
  uint32_t indexBegin = 0, indexCount = 0;
};

// A run of commands: [begin, end).
struct CommandRange {
  uint32_t begin = 0;
  uint32_t end = 0;
  uint32_t Size() const { return end - begin; }
};

// Where a drawable starts a part of its own (see RenderContext::BeginPart).
struct PartMark {
  uint32_t command = 0;  // the part's first command
  uint64_t key = 0;
};

class DrawList {
 public:
  void Clear();
  void Swap(DrawList& other) noexcept;
  uint32_t Size() const { return uint32_t(commands_.size()); }

  void AddClear(Color color);
  void AddQuad(const Texture& texture, ScreenRect source, const Quad& quad, Color tint);
  void AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
  void AddFillRect(ScreenRect rect, Color color);
  void AddFillQuad(const Quad& quad, Color color);
  void AddPushClip(ScreenRect rect);
  void AddPopClip();
  void MarkPart(uint64_t key) { marks_.push_back({Size(), key}); }
  const std::vector<PartMark>& Marks() const { return marks_; }

  // Appends a range of another list (its vertices and indices with it).
  void Append(const DrawList& other, CommandRange range);

  // Whether `mine` of this list and `theirs` of `other` hold the same calls with the same values.
  bool SameAs(CommandRange mine, const DrawList& other, CommandRange theirs) const;

  // Issues the calls of `range` to a context that draws.
  void Play(RenderContext& context, CommandRange range) const;

 private:
  bool SameCommand(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const;
  std::vector<DrawCommand> commands_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<PartMark> marks_;
};

}  // namespace eng
