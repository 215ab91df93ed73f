/*
 * Draws a scene's render list with OpenGL ES: shadow map, opaque meshes, solid passes, see-through
 * meshes, lines, particles and lastly the overlay passes. Draw first sets the frame's shared state
 * (camera matrices, target, origin, light matrix), which the later steps read, so their order
 * matters. The picture goes straight into the window or into a multisampled target that is
 * resolved into it at the end. Record sends the same list through the same drawing methods, with
 * meshes and flat geometry diverted into a FrameRecord.
 */
#include "engine/platform/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"
#include "engine/platform/ProgramBinaryCache.h"
#include "engine/platform/RopePass.h"
#include "engine/platform/Shaders.h"
#include "engine/platform/UiPass.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"

namespace pincut {
namespace {

// Used when a scene has no directional light of its own: from the upper left,
// behind the viewer, so nothing is drawn flat.
const vec3 kDefaultLightDirection = glm::normalize(vec3(0.35f, -0.8f, 0.45f));

// Scales the colour by its alpha, as the ONE, ONE_MINUS_SRC_ALPHA blending used here expects:
// white at alpha 0.5 becomes (0.5, 0.5, 0.5, 0.5).
vec4 Premultiplied(Color c) { return vec4(vec3(c) * c.a, c.a); }

// The light used until a directional one is found. A directional light with a near-zero direction
// keeps this direction but brings its own colour.
struct MainLight {
  vec3 direction = kDefaultLightDirection;
  vec3 color{0.9f};
};

}  // namespace

// Needs a current GL context. The settings are stored before Init, which reads the sample count
// and cache directory from them. If Init fails, the destructor deletes whatever had been made by
// then.
std::shared_ptr<GlRenderer> GlRenderer::Create(RendererSettings settings) {
  std::shared_ptr<GlRenderer> r(new GlRenderer());
  r->settings = settings;
  if (!r->Init()) return nullptr;
  return r;
}

// Several of these objects are made only when first needed, so each name is checked. The three
// renderbuffers are generated together, so the first one answers for all. The GL context must
// still be current.
GlRenderer::~GlRenderer() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (msaaBuffers_[0]) glDeleteRenderbuffers(3, msaaBuffers_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  if (particleDot_) glDeleteTextures(1, &particleDot_);
  if (noShadow_) glDeleteTextures(1, &noShadow_);
}

bool GlRenderer::Init() {
  // A negative sample count asks for a choice by driver: none on the software rasterisers named
  // here, where extra samples cost processor time, and four elsewhere. glGetString can return
  // null, hence the empty string.
  if (settings.msaaSamples < 0) {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    const bool software = renderer.find("llvmpipe") != std::string::npos ||
                          renderer.find("softpipe") != std::string::npos ||
                          renderer.find("SwiftShader") != std::string::npos;
    settings.msaaSamples = software ? 0 : 4;
  }
  const ProgramBinaryCache cache(settings.programCacheDir);
  if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, &cache)) return false;
  if (!depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, &cache)) return false;
  if (!flatProgram_.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, &cache)) return false;
  flat_ = std::make_unique<FlatBatch>(flatProgram_);
  ui_ = std::make_unique<UiPass>(*this);
  ropes_ = std::make_unique<RopePass>();
  // Layer 0 passes are solid, run among the opaque things and need a camera. Layer 1 passes run
  // last, over the finished picture, camera or not.
  passes_.push_back({0, [this](Scene& scene, const RenderList&, GlRenderer& r) { ropes_->Draw(scene, r); }});
  passes_.push_back({1, [this](Scene& scene, const RenderList&, GlRenderer&) { ui_->Draw(scene); }});

  // The default particle: a soft round dot, premultiplied.
  constexpr int kDot = 32;
  std::vector<unsigned char> dot(kDot * kDot * 4);
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      // Distance from the dot's centre in radii, measured at pixel centres. Pixel (0, 16) is about
      // 0.97 away, so its alpha is 0.03 to the power 1.5, stored as 1 of 255; the corner pixel is
      // 1.37 away and is clamped to 0.
      const float d = glm::length(vec2(float(x) + 0.5f, float(y) + 0.5f) - vec2(kDot / 2.0f)) / (kDot / 2.0f);
      const float a = std::pow(std::clamp(1 - d, 0.0f, 1.0f), 1.5f);
      const auto v = (unsigned char)std::lround(a * 255);
      // Equal values in all four channels make premultiplied white, which a particle's own colour
      // can then tint.
      for (int k = 0; k < 4; ++k) dot[size_t(y * kDot + x) * 4 + k] = v;
    }
  particleDot_ = GlCreateTexture(kDot, kDot, dot.data(), false, true);

  // A shadow sampler must always see a depth texture it can compare against,
  // even while shadows are off.
  glGenTextures(1, &noShadow_);
  glBindTexture(GL_TEXTURE_2D, noShadow_);
  // All bits set means depth 1, the farthest. With the LEQUAL comparison below, a reference depth
  // up to 1 passes, so nothing looked up here is in shadow.
  const unsigned far = 0xffffffffu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  return GlCheck("renderer set-up");
}

// Fills the lit program's per-frame uniforms and works out the shadow matrix. The first
// directional light wins, and point lights past the fourth are dropped. It must run after
// BeginFrame, whose camera it uploads, and before DrawShadowMap and DrawLitMesh, which read
// hasShadow_ and lightViewProjection_.
void GlRenderer::SetLights(const RenderList& list) {
  MainLight main;
  bool found = false;
  int points = 0;
  vec3 pointPosition[4], pointColor[4];
  float pointRange[4];
  for (const auto& l : list.lights) {
    const vec3 color = vec3(l.color) * l.intensity;
    if (l.type == LightType::Directional && !found) {
      found = true;
      if (glm::length(l.direction) > 1e-6f) main.direction = glm::normalize(l.direction);
      main.color = color;
    } else if (l.type == LightType::Point && points < 4) {
      pointPosition[points] = l.position;
      pointColor[points] = color;
      pointRange[points] = l.range;
      ++points;
    }
  }
  lit_.Use();
  lit_.Set("u_lightDirection", main.direction);
  lit_.Set("u_lightColor", main.color);
  lit_.Set("u_skyAmbient", vec3(settings.skyAmbient));
  lit_.Set("u_groundAmbient", vec3(settings.groundAmbient));
  lit_.Set("u_cameraPosition", cameraPosition_);
  lit_.Set("u_viewProjection", viewProjection_);
  lit_.Set("u_pointCount", points);
  // Without point lights the arrays hold no values, so they are not uploaded; the count of 0 has
  // already been sent.
  if (points > 0) {
    glUniform3fv(lit_.Location("u_pointPosition"), points, &pointPosition[0].x);
    glUniform3fv(lit_.Location("u_pointColor"), points, &pointColor[0].x);
    glUniform1fv(lit_.Location("u_pointRange"), points, pointRange);
  }
  // These units must match the ones ApplyMaterial and DrawLitMesh bind to: 0 for the picture, 1
  // for the shadow map.
  lit_.Set("u_texture", 0);
  lit_.Set("u_shadowMap", 1);

  // The shadow map covers the part of the camera's view within shadowDistance,
  // seen along the light.
  hasShadow_ = false;
  const Camera* camera = list.camera.camera;
  // hasShadow_ is already false here, so leaving early gives a frame without shadows rather than
  // one using the last frame's light matrix.
  if (!settings.shadows || !camera) return;
  const float farDistance = std::min(camera->farClipPlane, settings.shadowDistance);
  // The near plane has to stay in front of the far one. With a far distance of 10, a near plane of
  // 0.3 is kept, while one of 8 is cut to 5.
  const float nearDistance = std::min(camera->nearClipPlane, farDistance * 0.5f);
  const mat4 slice =
      glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), camera->aspect(), nearDistance, farDistance);
  // The inverse takes corners of the clip cube back into the world. The three bits of i choose the
  // signs, so i = 5 gives (1, -1, 1), and dividing by w undoes the perspective.
  const mat4 toWorld = glm::inverse(slice * list.camera.view);
  vec3 corners[8];
  vec3 centre(0);
  for (int i = 0; i < 8; ++i) {
    const vec4 p = toWorld * vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
    corners[i] = vec3(p) / p.w;
    centre += corners[i] / 8.0f;
  }
  // The up vector must not be parallel to the light, or the view matrix degenerates. For a light
  // that is almost vertical, z takes the place of y.
  const vec3 up = std::abs(main.direction.y) > 0.99f ? vec3(0, 0, 1) : vec3(0, 1, 0);
  // How far back the eye stands does not change the shadow: the projection is orthographic and its
  // depth range is fitted to the corners as seen from here.
  const mat4 lightView = glm::lookAtRH(centre - main.direction * 100.0f, centre, up);
  // A right-handed view looks down negative z, so the largest z is nearest to the light. With hi.z
  // = -80 and lo.z = -120, the near plane lands at 80 - 60 = 20 and the far one at 121.
  vec3 lo(1e30f), hi(-1e30f);
  for (const vec3& c : corners) {
    const vec3 p = vec3(lightView * vec4(c, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Casters between the light and the view slice throw shadows into it too.
  lightViewProjection_ = glm::orthoRH_NO(lo.x, hi.x, lo.y, hi.y, -hi.z - 60.0f, -lo.z + 1.0f) * lightView;
  // World size of one shadow texel, taken from the wider side. A box 40 units wide on a 2048 map
  // gives about 0.02, hence a normal offset of about 0.03. The clamp must be the one DrawShadowMap
  // uses, or the offset would not fit the real map.
  const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / float(std::clamp(settings.shadowMapSize, 256, 4096));
  shadowNormalOffset_ = 1.5f * texel;
  hasShadow_ = true;
}

// Renders the casters' depth as seen from the light. Storage is rebuilt only when the clamped size
// changes. Draw has already chosen the scene's target and viewport, so both are put back before
// returning.
void GlRenderer::DrawShadowMap(const RenderList& list) {
  if (!hasShadow_) return;
  const int size = std::clamp(settings.shadowMapSize, 256, 4096);
  if (!shadowFbo_ || shadowSize_ != size) {
    if (!shadowMap_) glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // Sixteen bits: plenty over the light's depth range, and half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering on a comparing sampler lets the driver blend neighbouring comparison
    // results, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has depth only, so its colour outputs are turned off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("renderer: the shadow map cannot be drawn into; shadows are off");
      // Clearing the setting makes SetLights stop before the shadow part from the next frame on,
      // so the failing set-up is not tried again. The rest of this frame still needs the scene's
      // target bound.
      settings.shadows = false;
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
      hasShadow_ = false;
      return;
    }
    shadowSize_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // glClear obeys the depth mask, so writing must be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Both faces: thin and open shapes (blades, planes) must cast too.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, further on steep slopes, so that lit surfaces do
  // not shadow themselves in stripes.
  glPolygonOffset(1.5f, 2.0f);
  depth_.Use();
  depth_.Set("u_lightViewProjection", lightViewProjection_);
  stats_.shadowCasters = 0;
  for (const auto& item : list.meshes) {
    // Only the first material counts, and an item must have at least one, as front() on an empty
    // list is undefined.
    const Material& m = *item.materials.front();
    if (m.transparent || m.unlit) continue;
    const MeshCache::Entry* e = meshes_.Get(item.mesh);
    if (!e) continue;
    depth_.Set("u_model", item.localToWorld);
    glBindVertexArray(e->vao);
    glDrawElements(GL_TRIANGLES, e->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowCasters;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(origin_.x, origin_.y, Screen::width(), Screen::height());
}

// Expects the lit program in use, because the direct glUniform call goes to whichever program is
// current. Stripe bands past the fourth are dropped, and with none the band array is not touched.
// Leaves texture unit 0 active.
void GlRenderer::ApplyMaterial(const Material& m) {
  lit_.Set("u_color", vec4(m.color));
  lit_.Set("u_emission", vec3(m.emission));
  lit_.Set("u_shininess", m.shininess);
  lit_.Set("u_specular", m.specular);
  lit_.Set("u_unlit", m.unlit ? 1.0f : 0.0f);
  lit_.Set("u_twist", twist_);
  lit_.Set("u_stripeColor", vec4(m.stripeColor));
  const int bands = int(std::min<size_t>(m.stripeBands.size(), 4));
  lit_.Set("u_stripeCount", bands);
  if (bands > 0) glUniform2fv(lit_.Location("u_stripes"), bands, &m.stripeBands[0].x);
  const unsigned texture = textures_.Get(m.texture);
  lit_.Set("u_useTexture", texture ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// The recording counterpart of ApplyMaterial: a material field that changes the picture has to be
// added to both. The texture goes in by address.
void GlRenderer::RecordMaterial(FrameRecord& record, const Material& m) const {
  record.Add(m.color);
  record.Add(m.emission);
  record.Add(m.shininess);
  record.Add(m.specular);
  record.Add(m.unlit);
  record.Add(m.transparent);
  record.Add(m.stripeColor);
  record.AddAll(m.stripeBands.data(), m.stripeBands.size());
  record.Add(m.texture.get());
}

// Draws one mesh with the lit program or, while Record is running, notes what would be drawn and
// returns before any GL call. It relies on SetLights having filled the per-frame uniforms. A mesh
// the cache has no entry for is skipped.
void GlRenderer::DrawLitMesh(const std::shared_ptr<const Mesh>& mesh, const Material& material,
                             const mat4& localToWorld) {
  if (record_) {
    record_->Add(mesh.get());
    record_->Add(mesh ? mesh->revision() : 0);
    RecordMaterial(*record_, material);
    record_->AddPose(localToWorld, UnseenMove(vec3(localToWorld[3])));
    record_->Add(twist_);
    return;
  }
  const MeshCache::Entry* e = meshes_.Get(mesh);
  if (!e) return;
  lit_.Use();
  ApplyMaterial(material);
  lit_.Set("u_model", localToWorld);
  const mat3 basis(localToWorld);
  // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: where the
  // model is stretched by (2, 1, 1), normals are scaled by (0.5, 1, 1). The basis must be
  // invertible.
  lit_.Set("u_normalMatrix", glm::transpose(glm::inverse(basis)));
  lit_.Set("u_lightViewProjection", lightViewProjection_);
  lit_.Set("u_useShadow", hasShadow_ ? 1.0f : 0.0f);
  lit_.Set("u_shadowNormalOffset", hasShadow_ ? shadowNormalOffset_ : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, hasShadow_ ? shadowMap_ : noShadow_);
  glActiveTexture(GL_TEXTURE0);
  // Our meshes wind clockwise seen from outside; a mirroring transform turns that round.
  glFrontFace(glm::determinant(basis) < 0 ? GL_CCW : GL_CW);
  glBindVertexArray(e->vao);
  glDrawElements(GL_TRIANGLES, e->indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  // Put back so that a mirrored mesh does not turn culling round for whatever is drawn next.
  glFrontFace(GL_CW);
}

// Draw calls this twice, before and after the solid passes. A mesh counts as see-through when its
// material says so or its alpha is under 0.999. The two halves use exactly opposite tests, so an
// item belongs to one of them and is not drawn twice.
void GlRenderer::DrawMeshes(const RenderList& list, bool transparentPass) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  if (!transparentPass) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Nearest first: what lies behind is then mostly rejected by the depth
    // test before its fragments are shaded. The picture does not change
    // (depth decides what shows), only how much shading it takes.
    opaque_.clear();
    for (const auto& item : list.meshes) {
      const Material& m = *item.materials.front();
      if (!(m.transparent || m.color.a < 0.999f)) opaque_.push_back(&item);
    }
    // Squared distances sort the same way as distances and save the square roots. They are
    // measured to the object's origin, not to its nearest surface.
    std::stable_sort(opaque_.begin(), opaque_.end(), [this](auto* a, auto* b) {
      const vec3 pa(a->localToWorld[3]), pb(b->localToWorld[3]);
      return glm::dot(pa - cameraPosition_, pa - cameraPosition_) < glm::dot(pb - cameraPosition_, pb - cameraPosition_);
    });
    for (const auto* item : opaque_) {
      DrawLitMesh(item->mesh, *item->materials.front(), item->localToWorld);
      ++stats_.meshes;
    }
    return;
  }
  // Back to front, without writing depth, so see-through surfaces blend over
  // one another in a sensible order.
  std::vector<const RenderList::MeshItem*> transparent;
  for (const auto& item : list.meshes) {
    const Material& m = *item.materials.front();
    if (m.transparent || m.color.a < 0.999f) transparent.push_back(&item);
  }
  // The stable sort keeps list order for objects at equal distance, so their blending order does
  // not change from frame to frame.
  std::stable_sort(transparent.begin(), transparent.end(), [this](auto* a, auto* b) {
    const vec3 pa(a->localToWorld[3]), pb(b->localToWorld[3]);
    return glm::length(pa - cameraPosition_) > glm::length(pb - cameraPosition_);
  });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const auto* item : transparent) {
    DrawLitMesh(item->mesh, *item->materials.front(), item->localToWorld);
    ++stats_.meshes;
  }
  glDepthMask(GL_TRUE);
}

// Turns each polyline into a strip of quads facing the camera. The caller must have called Begin
// on the batch and set blending and depth state, as the Flush at the end draws under them.
void GlRenderer::DrawLines(const RenderList& list) {
  FlatBatch& batch = *flat_;
  for (const auto& line : list.lines) {
    const size_t n = line.points.size();
    if (n < 2) continue;
    Color c = line.color;
    unsigned texture = 0;
    if (line.material) {
      c *= line.material->color;
      texture = textures_.Get(line.material->texture);
    }
    const vec4 color = Premultiplied(c);
    batch.SetPicture(texture);
    // Total length, for the texture along the strip and the width taper.
    std::vector<float> along(n, 0);
    // Running length up to each point. Points at x = 0, 1 and 4 give 0, 1 and 4, so the middle one
    // has t = 0.25; with widths going from 2 to 0 the strip is 1.5 wide there.
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(line.points[i] - line.points[i - 1]);
    const float total = std::max(along.back(), 1e-6f);
    // A line whose points all coincide has no direction to build a strip along.
    if (along.back() < 1e-6f) continue;
    std::vector<vec3> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
      const vec3 p = line.points[i];
      // Inner points take their direction from both neighbours, end points from their only one.
      // Adjoining quads share the resulting edge, so the strip has no gaps at bends. The fallback
      // covers neighbours that lie on the same spot.
      vec3 tangent = line.points[std::min(i + 1, n - 1)] - line.points[i > 0 ? i - 1 : 0];
      if (glm::length(tangent) < 1e-6f) tangent = vec3(1, 0, 0);
      // Perpendicular to both the line and the ray to the camera, which turns the strip's flat
      // side to the viewer. It vanishes where the line points straight at the camera, hence the
      // second fallback.
      vec3 side = glm::cross(glm::normalize(tangent), glm::normalize(cameraPosition_ - p));
      if (glm::length(side) < 1e-6f) side = vec3(0, 1, 0);
      const float t = along[i] / total;
      const float half = (line.startWidth + (line.endWidth - line.startWidth) * t) * 0.5f;
      side = glm::normalize(side) * half;
      left[i] = p - side;
      right[i] = p + side;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
      const float u0 = along[i] / total, u1 = along[i + 1] / total;
      FlatVertex a{left[i], {u0, 0}, color}, b{right[i], {u0, 1}, color};
      FlatVertex cc{right[i + 1], {u1, 1}, color}, d{left[i + 1], {u1, 0}, color};
      batch.Quad(a, b, cc, d);
    }
    ++stats_.lines;
  }
  batch.Flush();
}

// Draws each particle as a square facing the camera. Sorting happens within one item of the list;
// the items themselves keep their list order.
void GlRenderer::DrawParticles(const RenderList& list) {
  FlatBatch& batch = *flat_;
  // The camera's right and up in the world: rows of the view matrix.
  const vec3 right(view_[0][0], view_[1][0], view_[2][0]);
  const vec3 up(view_[0][1], view_[1][1], view_[2][1]);
  const vec3 forward(view_[0][2], view_[1][2], view_[2][2]);
  std::vector<const RenderList::ParticleItem*> order;
  for (const auto& b : list.particles) {
    unsigned texture = particleDot_;
    Color tint(1);
    if (b.material) {
      tint = b.material->color;
      // A material without a usable texture still tints, and the soft dot stays as the picture.
      if (unsigned t = textures_.Get(b.material->texture)) texture = t;
    }
    batch.SetPicture(texture);
    order.clear();
    for (const auto& p : b.particles) order.push_back(&p);
    // Farthest first, by depth along the view direction. The camera's own position is left out
    // because it would shift all the values equally.
    std::sort(order.begin(), order.end(),
              [&](auto* a, auto* c) { return glm::dot(a->position, forward) > glm::dot(c->position, forward); });
    for (const auto* p : order) {
      const vec4 color = Premultiplied(p->color * tint);
      const vec3 r = right * (p->size * 0.5f), u = up * (p->size * 0.5f);
      // Texture rows are stored top first, so the lower corners take v = 1 and the upper ones v =
      // 0.
      batch.Quad({p->position - r - u, {0, 1}, color}, {p->position + r - u, {1, 1}, color},
                 {p->position + r + u, {1, 0}, color}, {p->position - r + u, {0, 0}, color});
      ++stats_.particles;
    }
  }
  batch.Flush();
}

// Binds the framebuffer the scene is drawn into and leaves its name in sceneFbo_, where 0 means
// the window itself. Fewer than two samples go straight to the window. The buffers are kept
// between frames and reallocated only when the size changes.
void GlRenderer::UseSceneTarget(int width, int height) {
  sceneFbo_ = 0;
  const int samples = std::clamp(settings.msaaSamples, 0, 8);
  if (samples < 2) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (!msaaFbo_ || msaaWidth_ != width || msaaHeight_ != height) {
    if (!msaaFbo_) {
      glGenFramebuffers(1, &msaaFbo_);
      glGenFramebuffers(1, &resolveFbo_);
      // In order: multisampled colour, multisampled depth with stencil, and the single-sampled
      // colour that the resolve writes into.
      glGenRenderbuffers(3, msaaBuffers_);
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // The driver may offer fewer samples than asked for. If fewer than 2 are left, the check below
    // treats it as having no multisampled target.
    const int n = std::min(samples, int(most));
    glBindRenderbuffer(GL_RENDERBUFFER, msaaBuffers_[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaBuffers_[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaBuffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaBuffers_[1]);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Resolving wants the very same format on both sides, which the window's
    // buffer need not have: resolve into our own, then copy (which converts).
    glBindRenderbuffer(GL_RENDERBUFFER, msaaBuffers_[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaBuffers_[2]);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (n < 2 || !complete) {
      Log::Error("renderer: no multisampled target; edges are drawn without smoothing");
      // With the setting at 0, later frames take the early return above, so the error is logged
      // once and not on every frame.
      settings.msaaSamples = 0;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
    msaaWidth_ = width;
    msaaHeight_ = height;
  }
  sceneFbo_ = msaaFbo_;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
}

// Moves the finished picture into the window in two blits, or does nothing when it was drawn there
// directly. A multisample resolve needs the same rectangle on both sides, so the shift to the play
// area's corner has to wait for the second blit. The window's framebuffer is left bound.
void GlRenderer::ResolveSceneTarget(int width, int height) {
  if (!sceneFbo_) return;
  const ScreenArea play = Screen::playArea();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, play.x, play.y, play.x + width, play.y + height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

float GlRenderer::PixelSizeAt(float distance) const {
  return pixelsPerUnitAtOne_ > 0 ? std::max(distance, 0.0f) / pixelsPerUnitAtOne_ : 0;
}

// Shared by Draw and Record, so that both work from the same camera values.
void GlRenderer::BeginFrame(const RenderList& list) {
  twist_ = 0;
  // Projection's y scale: pixels per world unit at distance one.
  pixelsPerUnitAtOne_ = list.camera.camera ? list.camera.projection[1][1] * 0.5f * float(Screen::height()) : 0;
  view_ = list.camera.view;
  viewProjection_ = list.camera.projection * list.camera.view;
  cameraPosition_ = list.camera.position;
}

// Notes the inputs of the picture, then runs the meshes and passes with record_ and the batch's
// record set, which turns their drawing into entries. Anything new that Draw takes into account
// has to be recorded here as well.
bool GlRenderer::Record(Scene& scene, const RenderList& list, FrameRecord& record) {
  BeginFrame(list);
  record.Add(Screen::width());
  record.Add(Screen::height());
  record.Add(settings.shadows);
  record.Add(list.camera.camera);
  record.Add(list.camera.view);
  record.Add(list.camera.projection);
  record.Add(list.camera.position);
  record.Add(list.camera.background);
  for (const auto& l : list.lights) {
    record.Add(l.type);
    record.Add(l.position);
    record.Add(l.direction);
    record.Add(l.color);
    record.Add(l.intensity);
    record.Add(l.range);
  }
  record_ = &record;
  flat_->RecordInto(&record);
  // The drawing methods count as they go even while recording. Putting the old numbers back keeps
  // the statistics those of the last frame really drawn.
  const Stats stats = stats_;
  // The meshes of the list and the passes in Draw's order: the order of the
  // see-through ones and of the flat batches is part of the picture.
  for (const auto& item : list.meshes) DrawLitMesh(item.mesh, *item.materials.front(), item.localToWorld);
  if (list.camera.camera) {
    for (auto& pass : passes_)
      if (pass.layer == 0) {
        flat_->Begin(viewProjection_, 0);
        pass.draw(scene, list, *this);
        flat_->Flush();
      }
    flat_->Begin(viewProjection_, 0);
    DrawLines(list);
    DrawParticles(list);
  }
  for (auto& pass : passes_)
    if (pass.layer == 1) pass.draw(scene, list, *this);
  flat_->Flush();
  stats_ = stats;
  // Both records must be unset before returning, or the next Draw would write entries instead of
  // drawing.
  flat_->RecordInto(nullptr);
  record_ = nullptr;
  twist_ = 0;
  return true;
}

void GlRenderer::Draw(Scene& scene, const RenderList& list) {
  stats_ = Stats{};
  BeginFrame(list);
  ++frame_;
  const int width = Screen::width(), height = Screen::height();

  glDisable(GL_SCISSOR_TEST);
  // glClear obeys the scissor test and the depth and colour masks, so all three are reset before
  // the first clear, whatever the last drawing left behind.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Without a camera the frame is cleared to black and only the layer 1 passes draw.
  const Color bg = list.camera.camera ? list.camera.background : Color(0, 0, 0, 1);
  glClearColor(bg.r, bg.g, bg.b, 1);
  // The window beside the play area shows the level's background, as if the
  // scene went on past its edges.
  const ScreenArea play = Screen::playArea();
  if (play.width != Screen::windowWidth() || play.height != Screen::windowHeight()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::windowWidth(), Screen::windowHeight());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  UseSceneTarget(width, height);
  // Straight into the window, the play area is a part of it; our own target is the play area's size.
  origin_ = sceneFbo_ ? glm::ivec2(0) : glm::ivec2(play.x, play.y);
  flat_->SetOrigin(origin_.x, origin_.y);
  glViewport(origin_.x, origin_.y, width, height);
  // glClear ignores the viewport, so the scissor is what holds this clear to the play area.
  if (!sceneFbo_ && (play.x || play.y)) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(play.x, play.y, width, height);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  if (list.camera.camera) {
    SetLights(list);
    DrawShadowMap(list);
    DrawMeshes(list, false);
    // Solid things of the passes (ropes) before anything see-through.
    for (auto& pass : passes_)
      if (pass.layer == 0) {
        // Set again for each pass, as the one before may have changed it.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        flat_->Begin(viewProjection_, 0);
        pass.draw(scene, list, *this);
        // Flushing here draws the pass's flat geometry under the solid state, before the
        // see-through meshes change blending and depth writes.
        flat_->Flush();
      }
    DrawMeshes(list, true);
    // Lines and particles test depth but do not write it: they never hide one another.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    flat_->Begin(viewProjection_, 0);
    DrawLines(list);
    DrawParticles(list);
    glDepthMask(GL_TRUE);
  }

  // Layer 1 is painted over the scene in list order, so depth and culling are off. It still goes
  // into the scene's target and must therefore come before the resolve.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (auto& pass : passes_)
    if (pass.layer == 1) pass.draw(scene, list, *this);

  ResolveSceneTarget(width, height);

  // Now and then, free what belonged to meshes and textures that are gone.
  if (frame_ % 120 == 0) {
    meshes_.Collect();
    textures_.Collect();
  }
  GlCheck("frame");
}

}  // namespace pincut
