/*
 * Holds the GLSL text of three programs: lit surfaces, depth from the light, and flat quads and
 * lines. In each pair the vertex stage's outputs must match the fragment stage's inputs by name
 * and type, and the attribute locations must match the vertex data that is bound. The depth pair
 * fills the map that the lit pair looks up, so both need the same light matrix. The lit and flat
 * pairs also share the layout of their varyings, so a change to one belongs in the other.
 */
#include "engine/platform/Shaders.h"

namespace pincut::shaders {

// Only the shadow lookup is moved off the surface; gl_Position uses the true world position, so
// the mesh does not swell. The normal travels in two varyings at whatever length the matrix gives
// it, and the fragment stage normalises it. A zero normal gets no offset, since normalising it
// would give undefined values. The padding in v_normalYZ.z is 1 for a uv.x of 0.3 and 2.5 for a
// uv.x of 2.5; either way the fragment stage's step turns it into 1.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform float u_shadowNormalOffset;  // world units: about a texel and a half of the shadow map
// The outputs are laid out as the flat program's are (a vec2, then three
// vec4s of which the second is read in x, y and z alone): a software driver
// then builds one triangle set-up routine for both programs instead of two,
// which at the first frame is ~8 ms of code generation saved.
out vec2 v_uv;
out vec4 v_worldNormalX;  // the world position; the normal's x
out vec4 v_normalYZ;      // the normal's y and z; a 1 or more (see the fragment shader)
out vec4 v_shadow;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  vec3 normal = u_normalMatrix * a_normal;
  v_worldNormalX = vec4(world.xyz, normal.x);
  // Not a constant: the linker would fold a constant into the fragment shader
  // and so change the layout the set-up routine is chosen by.
  v_normalYZ = vec4(normal.yz, max(1.0, a_uv.x), 0.0);
  v_uv = a_uv;
  // Looked up a little off the surface, along its normal: a surface never
  // shadows itself however low the light (no acne on a floor).
  vec3 n = length(normal) > 0.0 ? normalize(normal) : vec3(0.0);
  v_shadow = u_lightViewProjection * vec4(world.xyz + n * u_shadowNormalOffset, 1.0);
  gl_Position = u_viewProjection * world;
}
)";

// Colour is built in order: tint and texture, stripes, rope strands, then light; unlit surfaces
// leave before the light and skip Shoulder. Overlapping stripes take the stronger coverage instead
// of adding up. The shadow dims the directional light and its highlight, but not the ambient, the
// rim or the point lights, and points outside the map count as lit. A point light at half its
// range gives 0.5 * 0.5, a quarter of its strength. Shoulder leaves 0.8 as it is and brings 1.0 to
// about 0.93. Both loops stop at 4, the size of their uniform arrays.
const char* const kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec2 v_uv;
in vec4 v_worldNormalX;
in vec4 v_normalYZ;
in vec4 v_shadow;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform float u_useTexture;
uniform vec3 u_emission;
uniform float u_shininess;
uniform float u_specular;
uniform vec4 u_stripeColor;
uniform vec2 u_stripes[4];
uniform int u_stripeCount;
uniform float u_unlit;
uniform float u_twist;  // strands per unit of length along uv.y (ropes); 0: none
uniform vec3 u_cameraPosition;
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform int u_pointCount;
uniform vec3 u_pointPosition[4];
uniform vec3 u_pointColor[4];
uniform float u_pointRange[4];
uniform sampler2DShadow u_shadowMap;
uniform float u_useShadow;
out vec4 o_color;

float Shadow(vec3 n, vec3 l) {
  if (u_useShadow < 0.5) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Slope-scaled bias against acne on surfaces that face away from the light.
  float bias = 0.0004 + 0.0012 * (1.0 - clamp(dot(n, l), 0.0, 1.0));
  // One tap: the map's linear filter compares the four nearest texels and
  // blends them, which softens the edge as well as four taps did for a
  // quarter of the fragment shader's work.
  return texture(u_shadowMap, vec3(p.xy, p.z - bias));
}

// Linear up to 0.8, then rolling off towards 1: a white pin in full light keeps
// its shading instead of burning out flat.
vec3 Shoulder(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}

void main() {
  vec3 v_world = v_worldNormalX.xyz;
  vec3 v_normal = vec3(v_worldNormalX.w, v_normalYZ.xy);
  // Pictures are stored top row first; uv.y runs up.
  vec4 texel = u_useTexture > 0.5 ? texture(u_texture, vec2(v_uv.x, 1.0 - v_uv.y)) : vec4(1.0);
  // v_normalYZ.z is at least 1, so the step is exactly 1: it is read only to
  // keep the inputs' layout the flat program's (see the vertex shader).
  vec3 albedo = u_color.rgb * texel.rgb * step(0.5, v_normalYZ.z);
  float alpha = u_color.a * texel.a;
  float stripe = 0.0;
  float w = fwidth(v_uv.y) * 0.75;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_stripeCount) break;
    vec2 b = u_stripes[i];
    stripe = max(stripe, smoothstep(b.x - w, b.x + w, v_uv.y) * (1.0 - smoothstep(b.y - w, b.y + w, v_uv.y)));
  }
  albedo = mix(albedo, u_stripeColor.rgb * texel.a, stripe * u_stripeColor.a);
  if (u_twist > 0.0) {
    // Three strands wound round the rope (uv.x runs round it, uv.y along it).
    float strand = 0.5 + 0.5 * cos(6.2831853 * (3.0 * v_uv.x + v_uv.y * u_twist));
    albedo *= mix(0.62, 1.08, strand);
  }
  if (u_unlit > 0.5) {
    o_color = vec4(albedo * u_color.a + u_emission, alpha);
    return;
  }
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(u_cameraPosition - v_world);
  vec3 l = -u_lightDirection;
  float ndl = max(dot(n, l), 0.0);
  float lit = Shadow(n, l);
  vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), max(u_shininess, 1.0)) * u_specular * min(ndl * 4.0, 1.0) * lit;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0) * (0.15 + 0.5 * u_specular);
  vec3 color = albedo * (ambient + u_lightColor * ndl * lit) + u_lightColor * spec * alpha + u_skyAmbient * rim * alpha;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_pointCount) break;
    vec3 d = u_pointPosition[i] - v_world;
    float dist = length(d);
    float fall = clamp(1.0 - dist / max(u_pointRange[i], 0.001), 0.0, 1.0);
    color += albedo * u_pointColor[i] * fall * fall * max(dot(n, d / max(dist, 0.0001)), 0.0);
  }
  o_color = vec4(Shoulder(color * u_color.a + u_emission), alpha);
}
)";

// The position keeps location 0 as in the lit program, so the same mesh data can feed both. No
// normal offset is applied here: the lit program moves its lookup point instead, and offsetting
// both would cancel much of the effect.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_lightViewProjection;
void main() { gl_Position = u_lightViewProjection * u_model * vec4(a_position, 1.0); }
)";

// The body is empty because depth is written without any help from the shader; there is no colour
// output to fill.
const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

const char* const kFlatVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_params;
layout(location = 4) in vec4 a_outline;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
out vec4 v_outline;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_params = a_params;
  v_outline = a_outline;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Colours arrive premultiplied; the output is premultiplied too.
const char* const kFlatFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;   // x: mode, y: outline width in distance units, z: edge softness
in vec4 v_outline;  // premultiplied outline colour
uniform sampler2D u_picture;
uniform sampler2D u_text;
out vec4 o_color;
void main() {
  if (v_params.x < 0.5) {
    o_color = texture(u_picture, v_uv) * v_color;
    return;
  }
  float d = texture(u_text, v_uv).r;
  if (v_params.x > 1.5) {
    // A plain coverage atlas: no distance, so no outline either.
    o_color = v_color * d;
    return;
  }
  float w = max(fwidth(d) * 0.75, 0.004) + v_params.z;
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float edge = 0.5 - v_params.y;
  float outer = v_params.y > 0.0 ? smoothstep(edge - w, edge + w, d) : 0.0;
  vec4 top = v_color * fill;
  o_color = top + v_outline * outer * (1.0 - top.a);
}
)";

}  // namespace pincut::shaders
