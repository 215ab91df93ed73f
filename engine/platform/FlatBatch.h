#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameRecord.h"

namespace pincut {

class ShaderProgram;

// One vertex of flat geometry (lines, particles, UI). Colours premultiplied.
struct FlatVertex {
  vec3 position{0};
  vec2 uv{0};
  vec4 color{1};
  vec4 params{0};   // x: 0 picture, 1 text; y: outline width; z: extra edge softness
  vec4 outline{0};  // text outline colour, premultiplied
};

// A scissor rectangle in framebuffer pixels (origin bottom left); empty = none.
struct ClipRect {
  int x = 0, y = 0, width = -1, height = -1;
  bool isNone() const { return width < 0; }
  bool operator==(const ClipRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// Collects triangles of the flat shader and draws them in as few calls as the
// changes of picture and clip allow. Draw order is submission order.
class FlatBatch {
 public:
  explicit FlatBatch(ShaderProgram& program);
  ~FlatBatch();
  FlatBatch(const FlatBatch&) = delete;
  FlatBatch& operator=(const FlatBatch&) = delete;

  void Begin(const mat4& viewProjection, unsigned textTexture);
  // The picture texture for what follows (0: plain white).
  void SetPicture(unsigned texture);
  // The text atlas for what follows (a signed-distance or coverage atlas in red).
  void SetText(unsigned texture);
  void SetClip(const ClipRect& clip);
  // Clips are in play-area pixels; this is where the play area's corner is in
  // the target (a window wider than the play area).
  void SetOrigin(int x, int y) { originX_ = x, originY_ = y; }
  // Corners in order around the quad.
  void Quad(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c, const FlatVertex& d);
  void Triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c);
  void Flush();
  // Draw calls issued since Begin.
  int drawCalls() const { return drawCalls_; }
  // While set, a flush puts what it would draw into `record` and calls no GL.
  void RecordInto(FrameRecord* record) { record_ = record; }

 private:
  ShaderProgram& program_;
  std::vector<FlatVertex> vertices_;
  unsigned vao_ = 0, vbo_ = 0;
  unsigned white_ = 0;
  unsigned picture_ = 0;
  unsigned text_ = 0;
  ClipRect clip_;
  int originX_ = 0, originY_ = 0;
  mat4 viewProjection_{1};
  int drawCalls_ = 0;
  FrameRecord* record_ = nullptr;
};

}  // namespace pincut
