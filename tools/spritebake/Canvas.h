#pragma once
// A float RGBA canvas with anti-aliased shapes given as signed distances (in
// pixels, negative inside). The art of the game's screens is drawn with it at
// build time; nothing here runs in the game.
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace spritebake {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Distance from a point to a shape.
using Shape = std::function<float(vec2)>;
// Straight (not premultiplied) colour of a point.
using Paint = std::function<vec4(vec2)>;

vec4 Hex(unsigned rgb, float alpha = 1);
vec4 Mix(vec4 a, vec4 b, float t);

Shape Circle(vec2 centre, float radius);
Shape Ellipse(vec2 centre, vec2 radii);
// Half sizes; the corner radius is clamped to fit.
Shape RoundRect(vec2 centre, vec2 half, float radius);
Shape Capsule(vec2 a, vec2 b, float radius);
// A closed polygon (any winding, may be concave).
Shape Polygon(std::vector<vec2> points);
// The band of the circle between two angles (degrees, counter-clockwise from +x, y down).
Shape Arc(vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees);

Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Offset(Shape s, vec2 by);
// Grows (positive) or shrinks the shape by `amount` pixels.
Shape Grow(Shape s, float amount);
// The outline of a shape as a band `width` wide centred on its edge.
Shape Outline(Shape s, float width);
Shape Rotate(Shape s, vec2 centre, float degrees);

Paint Solid(vec4 c);
// From `top` at y0 to `bottom` at y1.
Paint Vertical(vec4 top, vec4 bottom, float y0, float y1);
Paint Radial(vec2 centre, float radius, vec4 inner, vec4 outer);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Paints the inside of `shape` over what is there.
  void Fill(const Shape& shape, const Paint& paint);
  void Fill(const Shape& shape, vec4 colour) { Fill(shape, Solid(colour)); }
  // A soft blurred copy of the shape (drop shadows, glows).
  void Soft(const Shape& shape, vec4 colour, float blur);
  // Paints only where something is already drawn (gloss on a body).
  void FillInside(const Shape& shape, const Paint& paint);

  // Straight-alpha 8-bit RGBA, rows top to bottom.
  std::vector<unsigned char> Rgba8() const;

 private:
  void Blend(int x, int y, vec4 straight, float coverage, bool keepAlpha);
  int width_, height_;
  std::vector<vec4> premultiplied_;
};

}  // namespace spritebake
