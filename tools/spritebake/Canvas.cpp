/*
 * Builds shapes as closures that return a signed distance and paints as closures that return a
 * colour, then rasterises them into a premultiplied float buffer. Combinators such as Union and
 * Rotate hold copies of their arguments, so a finished shape owns what it needs. Fill, FillInside
 * and Soft sample the shape at pixel centres, turn the distance into coverage and pass it to
 * Blend, which composites onto earlier layers, so call order decides what ends up on top. Rgba8
 * converts the result to straight 8-bit colour.
 */
#include "Canvas.h"

namespace spritebake {

vec4 Hex(unsigned rgb, float alpha) {
  return vec4(float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, alpha);
}

vec4 Mix(vec4 a, vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Shape Circle(vec2 centre, float radius) {
  return [=](vec2 p) { return glm::length(p - centre) - radius; };
}

Shape Ellipse(vec2 centre, vec2 radii) {
  // Scaled circle distance: exact enough for the soft shapes it is used for.
  return [=](vec2 p) {
    // With radii 40 and 22, a point 50 to the right gives k = 1.25 and a distance of 5.5, not 10.
    // Grow or Outline on an ellipse is therefore thicker along its long axis.
    const vec2 q = (p - centre) / radii;
    const float k = glm::length(q);
    return (k - 1.0f) * std::min(radii.x, radii.y);
  };
}

Shape RoundRect(vec2 centre, vec2 half, float radius) {
  radius = std::min(radius, std::min(half.x, half.y));
  return [=](vec2 p) {
    // Measures to a box shrunk by the radius. For half 10x10, radius 4 and a point 12 right of the
    // centre, q is (6, -6) and the distance 6 + 0 - 4 = 2.
    const vec2 q = glm::abs(p - centre) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Shape Capsule(vec2 a, vec2 b, float radius) {
  return [=](vec2 p) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
  };
}

Shape Polygon(std::vector<vec2> v) {
  return [v = std::move(v)](vec2 p) {
    // Needs at least one point. Distances stay squared in the loop and a single root is taken at
    // the end.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const vec2 e = v[j] - v[i], w = p - v[i];
      const vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // Even-odd crossing test along +x.
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
  };
}

Shape Arc(vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees) {
  const float a0 = glm::radians(fromDegrees), a1 = glm::radians(toDegrees);
  const vec2 e0 = centre + radius * vec2(std::cos(a0), -std::sin(a0));
  const vec2 e1 = centre + radius * vec2(std::cos(a1), -std::sin(a1));
  const float half = thickness * 0.5f;
  return [=](vec2 p) {
    const vec2 d = p - centre;
    // Angle from the arc's start, wrapped into one turn, so a range may begin below zero: from -45
    // to 45, a point at 330 degrees gives 15 and lies in the band.
    float t = std::atan2(-d.y, d.x) - a0;
    t = std::fmod(t, 2 * float(M_PI));
    if (t < 0) t += 2 * float(M_PI);
    if (t <= a1 - a0) return std::abs(glm::length(d) - radius) - half;
    // Beyond the sweep the nearer end point counts, which gives the band round caps.
    return std::min(glm::length(p - e0), glm::length(p - e1)) - half;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](vec2 p) { return std::min(a(p), b(p)); };
}
Shape Subtract(Shape a, Shape b) {
  return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](vec2 p) { return std::max(a(p), b(p)); };
}
Shape Offset(Shape s, vec2 by) {
  return [=](vec2 p) { return s(p - by); };
}
Shape Grow(Shape s, float amount) {
  return [=](vec2 p) { return s(p) - amount; };
}
Shape Outline(Shape s, float width) {
  return [=](vec2 p) { return std::abs(s(p)) - width * 0.5f; };
}
Shape Rotate(Shape s, vec2 centre, float degrees) {
  // The sample point is turned back, hence the minus. Positive degrees turn the shape clockwise on
  // screen, opposite to Arc's angles.
  const float c = std::cos(glm::radians(-degrees)), sn = std::sin(glm::radians(-degrees));
  return [=](vec2 p) {
    const vec2 d = p - centre;
    return s(centre + vec2(c * d.x - sn * d.y, sn * d.x + c * d.y));
  };
}

Paint Solid(vec4 c) {
  return [=](vec2) { return c; };
}
Paint Vertical(vec4 top, vec4 bottom, float y0, float y1) {
  return [=](vec2 p) { return Mix(top, bottom, (p.y - y0) / std::max(y1 - y0, 1e-3f)); };
}
Paint Radial(vec2 centre, float radius, vec4 inner, vec4 outer) {
  return [=](vec2 p) { return Mix(inner, outer, glm::length(p - centre) / radius); };
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), premultiplied_(size_t(width) * height) {}

void Canvas::Blend(int x, int y, vec4 c, float coverage, bool keepAlpha) {
  vec4& dst = premultiplied_[size_t(y) * width_ + x];
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  const vec3 rgb = vec3(c) * a;
  if (keepAlpha) {
    // Only recolour what is there: mix towards the paint without adding coverage.
    const float t = a;
    // The paint is scaled by dst.a to stay premultiplied. Where nothing is drawn yet, dst.a is 0
    // and the pixel stays empty.
    dst = vec4(vec3(dst) * (1 - t) + rgb * dst.a, dst.a);
    return;
  }
  dst = vec4(rgb + vec3(dst) * (1 - a), a + dst.a * (1 - a));
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      // A pixel centre on the edge gets coverage 0.5; half a pixel inside gives 1, half a pixel
      // outside 0.
      const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (coverage > 0) Blend(x, y, paint(p), coverage, false);
    }
}

void Canvas::FillInside(const Shape& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (coverage > 0) Blend(x, y, paint(p), coverage, true);
    }
}

void Canvas::Soft(const Shape& shape, vec4 colour, float blur) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      // Smoothstep from full coverage `blur` pixels inside the edge to none `blur` pixels outside.
      // blur has to be positive, as the ramp divides by it.
      const float t = std::clamp((shape(p) + blur) / (2 * blur), 0.0f, 1.0f);
      const float coverage = 1 - t * t * (3 - 2 * t);
      if (coverage > 0) Blend(x, y, colour, coverage, false);
    }
}

std::vector<unsigned char> Canvas::Rgba8() const {
  std::vector<unsigned char> out(premultiplied_.size() * 4);
  auto byte = [](float v) { return (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
  for (size_t i = 0; i < premultiplied_.size(); ++i) {
    const vec4 c = premultiplied_[i];
    // Undoes the premultiplication; nearly transparent pixels become black instead of dividing by
    // almost zero.
    const vec3 straight = c.a > 1e-4f ? vec3(c) / c.a : vec3(0);
    out[i * 4 + 0] = byte(straight.r);
    out[i * 4 + 1] = byte(straight.g);
    out[i * 4 + 2] = byte(straight.b);
    out[i * 4 + 3] = byte(c.a);
  }
  return out;
}

}  // namespace spritebake
