/*
 * Stores draw calls as command records, then compares, copies or replays them. The Add methods
 * append one command each in call order; the vertices and indices of triangle calls go into two
 * shared arrays, and the command keeps the start and length of its runs. SameAs compares two
 * ranges, Append copies a range from another list, and Play turns a range back into calls on a
 * context. Commands refer to the arrays by offset, so all the vectors are cleared and swapped
 * together.
 */
#include "engine/present/DrawList.h"

#include <cstring>

#include "engine/present/Texture.h"

namespace eng {

namespace {
// Bitwise equality of plain float records: the same bits always draw the same pixels (a -0
// against a 0 only costs a redraw).
template <class T>
bool SameBits(const T& a, const T& b) {
  // memcmp looks at raw bytes, so the type must be plain data. Padding bytes would count too and
  // could make equal values look different.
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class T>
bool SameContents(std::span<const T> a, std::span<const T> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}
}  // namespace

void DrawList::Clear() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  marks_.clear();
}

void DrawList::Swap(DrawList& other) noexcept {
  commands_.swap(other.commands_);
  vertices_.swap(other.vertices_);
  indices_.swap(other.indices_);
  marks_.swap(other.marks_);
}

void DrawList::AddClear(Color color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Clear;
  c.color = color;
  commands_.push_back(c);
}

void DrawList::AddQuad(const Texture& texture, ScreenRect source, const Quad& quad, Color tint) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Quad;
  c.texture = &texture;
  c.textureSerial = texture.ContentSerial();
  c.rect = source;
  c.quad = quad;
  c.color = tint;
  commands_.push_back(c);
}

void DrawList::AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Triangles;
  c.texture = texture;
  c.textureSerial = texture ? texture->ContentSerial() : 0;
  // The offsets are taken before the inserts below, so they point at the first new element. With 6
  // vertices stored, a call with 4 gets vertexBegin 6 and the next one starts at 10.
  c.vertexBegin = uint32_t(vertices_.size());
  c.vertexCount = uint32_t(vertices.size());
  c.indexBegin = uint32_t(indices_.size());
  c.indexCount = uint32_t(indices.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  commands_.push_back(c);
}

void DrawList::AddFillRect(ScreenRect rect, Color color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::FillRect;
  c.rect = rect;
  c.color = color;
  commands_.push_back(c);
}

void DrawList::AddFillQuad(const Quad& quad, Color color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::FillQuad;
  c.quad = quad;
  c.color = color;
  commands_.push_back(c);
}

void DrawList::AddPushClip(ScreenRect rect) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PushClip;
  c.rect = rect;
  commands_.push_back(c);
}

void DrawList::AddPopClip() {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PopClip;
  commands_.push_back(c);
}

// The range must lie within `other`; part marks are not copied. `other` must be a different list,
// since the inserts can move the storage that v and x point into.
void DrawList::Append(const DrawList& other, CommandRange range) {
  for (uint32_t i = range.begin; i < range.end; ++i) {
    DrawCommand c = other.commands_[i];
    if (c.kind == DrawCommand::Kind::Triangles) {
      const Vertex* v = other.vertices_.data() + c.vertexBegin;
      const int* x = other.indices_.data() + c.indexBegin;
      // Only the offsets are rewritten. Index values count from the command's own first vertex, as
      // Play passes just that run, so they are copied unchanged.
      c.vertexBegin = uint32_t(vertices_.size());
      c.indexBegin = uint32_t(indices_.size());
      vertices_.insert(vertices_.end(), v, v + c.vertexCount);
      indices_.insert(indices_.end(), x, x + c.indexCount);
    }
    commands_.push_back(c);
  }
}

bool DrawList::SameCommand(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const {
  // The texture pointer is compared but never followed, as the texture may be gone by now. An
  // equal address with another serial counts as different.
  if (a.kind != b.kind || a.texture != b.texture || a.textureSerial != b.textureSerial) return false;
  switch (a.kind) {
    case DrawCommand::Kind::Clear:
      return SameBits(a.color, b.color);
    case DrawCommand::Kind::Quad:
      return SameBits(a.rect, b.rect) && SameBits(a.quad, b.quad) && SameBits(a.color, b.color);
    case DrawCommand::Kind::Triangles:
      // The contents are compared, not the offsets: the same triangles may sit at different places
      // in the two lists.
      return SameContents(std::span<const Vertex>(vertices_.data() + a.vertexBegin, a.vertexCount),
                      std::span<const Vertex>(other.vertices_.data() + b.vertexBegin, b.vertexCount)) &&
             SameContents(std::span<const int>(indices_.data() + a.indexBegin, a.indexCount),
                      std::span<const int>(other.indices_.data() + b.indexBegin, b.indexCount));
    case DrawCommand::Kind::FillRect:
      return SameBits(a.rect, b.rect) && SameBits(a.color, b.color);
    case DrawCommand::Kind::FillQuad:
      return SameBits(a.quad, b.quad) && SameBits(a.color, b.color);
    case DrawCommand::Kind::PushClip:
      return SameBits(a.rect, b.rect);
    case DrawCommand::Kind::PopClip:
      return true;
  }
  return false;
}

// Compares by position within the ranges: for [3,5) and [7,9), 3 goes with 7 and 4 with 8. Two
// empty ranges are the same.
bool DrawList::SameAs(CommandRange mine, const DrawList& other, CommandRange theirs) const {
  if (mine.Size() != theirs.Size()) return false;
  for (uint32_t i = 0; i < mine.Size(); ++i)
    if (!SameCommand(commands_[mine.begin + i], other, other.commands_[theirs.begin + i])) return false;
  return true;
}

void DrawList::Play(RenderContext& context, CommandRange range) const {
  for (uint32_t i = range.begin; i < range.end; ++i) {
    const DrawCommand& c = commands_[i];
    switch (c.kind) {
      case DrawCommand::Kind::Clear:
        context.Clear(c.color);
        break;
      case DrawCommand::Kind::Quad:
        // Never null here, as AddQuad takes a reference; Triangles may carry null for no texture
        // and passes the pointer on.
        context.DrawQuad(*c.texture, c.rect, c.quad, c.color);
        break;
      case DrawCommand::Kind::Triangles:
        context.DrawTriangles(c.texture, std::span<const Vertex>(vertices_.data() + c.vertexBegin, c.vertexCount),
                              std::span<const int>(indices_.data() + c.indexBegin, c.indexCount));
        break;
      case DrawCommand::Kind::FillRect:
        context.FillRect(c.rect, c.color);
        break;
      case DrawCommand::Kind::FillQuad:
        context.FillQuad(c.quad, c.color);
        break;
      case DrawCommand::Kind::PushClip:
        context.PushClip(c.rect);
        break;
      case DrawCommand::Kind::PopClip:
        context.PopClip();
        break;
    }
  }
}

}  // namespace eng
