#pragma once

namespace pincut {

// GLSL ES 3.00 bodies (the #version line is added when they are compiled).
namespace shaders {

// Lit surfaces: one directional light with shadows, a sky/ground ambient, up to
// four point lights, Blinn-Phong highlights and a rim for the glossy look.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, from the light (the shadow map).
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Everything flat: lines, particle billboards, pictures and text of the UI.
// Per vertex: mode 0 samples the picture atlas (premultiplied RGBA), mode 1
// the text atlas (a signed distance, with an optional outline).
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;

}  // namespace shaders
}  // namespace pincut
