/*
 * Draws the canvases of a scene as textured quads in one flat batch. Draw refreshes and sorts the
 * canvases, fits the loaded pictures to the screen's scale and then walks each canvas tree.
 * DrawTree hands down the clip rectangle and the squeezes of pressed buttons, and passes each
 * image or label its four final corners. Picture and font atlases are loaded on first use and kept
 * by path, failures included, so a missing file is tried and reported once. Loading, drawing and
 * destruction need the GL context current.
 */
#include "engine/platform/UiPass.h"

#include <algorithm>

#include <stb_image.h>

#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/BakedTexture.h"
#include "engine/platform/Gl.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pincut {
namespace {

vec4 Premultiplied(Color c) { return vec4(vec3(c) * c.a, c.a); }

// Rounds outwards, so a pixel the mask partly covers stays visible: 10.4 to 20.2 becomes 10 to 21.
// With no clip yet, the new bounds stand alone. Rectangles that do not meet give a size of 0
// instead of a negative one, which DrawTree tests for.
ClipRect Intersect(const ClipRect& a, vec2 lo, vec2 hi) {
  int x0 = int(std::floor(lo.x)), y0 = int(std::floor(lo.y));
  int x1 = int(std::ceil(hi.x)), y1 = int(std::ceil(hi.y));
  if (!a.isNone()) {
    x0 = std::max(x0, a.x);
    y0 = std::max(y0, a.y);
    x1 = std::min(x1, a.x + a.width);
    y1 = std::min(y1, a.y + a.height);
  }
  return ClipRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Light text gets a thin dark outline so it reads over any background, the
// way the labels of casual games do; dark text is drawn as it is.
bool WantsOutline(Color c) { return c.a > 0 && 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.6f; }

}  // namespace

UiPass::UiPass(GlRenderer& renderer) : renderer_(renderer) {}

// Each font's info only copies an id out of textAtlases_, so freeing the two maps here releases
// each texture once.
UiPass::~UiPass() {
  for (auto& [path, picture] : pictures_)
    if (picture.id) glDeleteTextures(1, &picture.id);
  for (auto& [path, id] : textAtlases_)
    if (id) glDeleteTextures(1, &id);
}

// At a scale of 0.25, 0.5 and then 1.0 pass the test and 2.0 fails, so level 2 is the first one
// needed; at 0.4 it is level 1. The small margin over 1 absorbs rounding at exact halvings. A
// scale of 0 keeps every level.
int UiPass::FirstLevelFor(float uiScale) {
  // A picture's atlas holds one texel per canvas unit: drawn at uiScale, each
  // level that is at least twice as large as the screen needs is never sampled.
  int level = 0;
  while (uiScale > 0 && uiScale * float(2 << level) <= 1.0001f && level < 12) ++level;
  return level;
}

// Only pictures lacking a level that is now needed are dropped; PictureTexture loads them again on
// their next use. After the window shrinks, the finer textures already loaded are kept.
void UiPass::FitPicturesTo(float uiScale) {
  firstLevel_ = FirstLevelFor(uiScale);
  // Grown (a larger window, full screen): the levels left out are needed now.
  for (auto it = pictures_.begin(); it != pictures_.end();)
    if (it->second.firstLevel > firstLevel_) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
}

// -1 means the picture has not been asked for since it was last dropped; a failed load reports 0.
int UiPass::PictureFirstLevel(const std::string& path) const {
  auto it = pictures_.find(path);
  return it == pictures_.end() ? -1 : it->second.firstLevel;
}

unsigned UiPass::PictureTexture(const std::string& path) {
  auto it = pictures_.find(path);
  if (it != pictures_.end()) return it->second.id;
  // The build's ready-made copy first; any other atlas from its PNG.
  const std::string baked = ContentPath::File(path, ".tex");
  int firstLevel = 0;
  unsigned id = baked.empty() ? 0 : LoadBakedTexture(baked, firstLevel_, &firstLevel);
  const std::string file = ContentPath::File(path, ".png");
  int w = 0, h = 0, n = 0;
  // Empty on purpose: with the baked copy loaded, the PNG is neither decoded nor missed.
  if (id) {
  } else if (unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &n, 4)) {
    // The batch blends premultiplied colours, so the straight alpha of the PNG is converted before
    // upload.
    TextureCache::Premultiply(pixels, size_t(w) * size_t(h));
    id = GlCreateTexture(w, h, pixels, true, true);
    stbi_image_free(pixels);
  } else {
    Log::Error("UI picture atlas \"" + path + "\": cannot read " + (file.empty() ? path : file));
  }
  // A failure is stored with level 0, so FitPicturesTo never drops it and the file is not tried
  // again each frame.
  pictures_[path] = {id, id ? firstLevel : 0};
  return id;
}

const UiPass::FontInfo* UiPass::Info(const std::shared_ptr<const Font>& font) {
  if (!font) return nullptr;
  FontInfo& info = fonts_[font.get()];
  // The map is keyed by address, and a later font may be given the address of one that is gone.
  // The weak reference tells them apart, and a mismatch rebuilds the entry.
  if (info.font.lock() == font) return &info;
  info = FontInfo{};
  info.font = font;
  // Fonts that name the same atlas share one texture, and a font loaded anew finds it still here.
  if (auto it = textAtlases_.find(font->texture); it != textAtlases_.end()) {
    info.texture = it->second;
  } else {
    const std::string baked = ContentPath::File(font->texture, ".tex");
    info.texture = baked.empty() ? 0 : LoadBakedTexture(baked);
    const std::string file = ContentPath::File(font->texture, ".png");
    int w = 0, h = 0, n = 0;
    if (info.texture) {
    } else if (unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &n, 1)) {
      glGenTextures(1, &info.texture);
      glBindTexture(GL_TEXTURE_2D, info.texture);
      // Rows are one byte per pixel with no padding. Under GL's default alignment of 4, a row 6
      // pixels wide would be read as 8 bytes and the atlas would shear.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
      // Only level 0 exists, and GL's default minifying filter expects mipmaps, without which the
      // texture would be incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      stbi_image_free(pixels);
    } else {
      Log::Error("font \"" + font->path + "\": cannot read its atlas " + (file.empty() ? font->texture : file));
    }
    textAtlases_[font->texture] = info.texture;
  }
  // The shader samples bytes as 0 to 1, hence the division by 255. A distanceScale of 25.5 gives
  // 0.1, which DrawText turns into an outline 0.22 wide, so its outer edge lies at 0.28 where the
  // glyph's is at 0.5. Without a scale the atlas is drawn as plain coverage.
  if (font->distanceScale > 0) {
    info.distanceField = true;
    info.pixelsPerUnit = font->distanceScale / 255.0f;
  }
  return &info;
}

void UiPass::Draw(Scene& scene) {
  images_ = glyphs_ = 0;
  std::vector<Canvas*> canvases;
  // Laid out for the screen as it is now: a window resized since the event
  // system last looked is drawn in its new layout in this very frame.
  for (Canvas* c : scene.FindAll<Canvas>())
    if (c->isActiveAndEnabled()) {
      c->Refresh();
      canvases.push_back(c);
    }
  // Stable, so canvases of equal order keep the order they were found in and do not swap from
  // frame to frame.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  if (canvases.empty()) return;
  float uiScale = 0;
  // At the screen's size now, not as of the canvas's last layout: a window
  // that just grew must get its larger levels before anything is drawn at its size.
  const vec2 screen(Screen::width(), Screen::height());
  for (const Canvas* c : canvases)
    uiScale =
        std::max({uiScale, c->scaleFactor(), Canvas::ScaleFor(screen, c->referenceResolution, c->matchWidthOrHeight)});
  // The largest scale decides, because canvases share pictures by path. This must come before the
  // first quad is queued, or the batch could hold the id of a texture deleted here.
  FitPicturesTo(uiScale);
  // One unit is one pixel, with the origin at the bottom left.
  const mat4 pixels = glm::orthoRH_NO(0.0f, float(Screen::width()), 0.0f, float(Screen::height()), -1.0f, 1.0f);
  FlatBatch& batch = renderer_.flat();
  batch.Begin(pixels, 0);
  for (Canvas* c : canvases) DrawTree(c->gameObject(), ClipRect{}, {});
  batch.Flush();
}

// An object is drawn before its children, so they appear on top of it, and later siblings cover
// earlier ones. An inactive object hides its whole subtree; one without a valid rectangle draws
// nothing itself, but its children are still visited.
void UiPass::DrawTree(SceneObject* object, ClipRect clip, const std::vector<Squeeze>& squeezes) {
  if (!object || !object->activeSelf()) return;
  const RectTransform* rt = object->GetComponent<RectTransform>();
  // A copy for each object, so a pressed button squeezes itself and its descendants but not its
  // siblings.
  std::vector<Squeeze> mine = squeezes;
  ScreenRect rect;
  if (rt) rect = rt->screenRect();
  if (rect.valid) {
    for (const Button* b : object->GetComponents<Button>())
      if (b->isPressed() && b->IsInteractable()) {
        mine.push_back({rect.center(), kPressedScale});
        break;
      }
  }
  vec2 corners[4];
  if (rect.valid) {
    for (int i = 0; i < 4; ++i) {
      corners[i] = rect.corners[i];
      // Innermost squeeze first: each centre was taken from the unsqueezed layout, so an outer
      // squeeze has to move the result of the inner ones.
      for (auto it = mine.rbegin(); it != mine.rend(); ++it) corners[i] = it->Apply(corners[i]);
    }
    FlatBatch& batch = renderer_.flat();
    // This is the clip handed down from above. The object's own mask is worked out later and
    // limits only its children.
    batch.SetClip(clip);
    for (const auto& c : object->components()) {
      if (c->IsDestroyed() || !c->enabled()) continue;
      if (auto* image = dynamic_cast<const Image*>(c.get()))
        DrawImage(*image, corners);
      else if (auto* text = dynamic_cast<const Text*>(c.get()))
        DrawText(*text, corners);
    }
  }
  // The mask follows the squeezed corners, so it shrinks along with a pressed button. It is the
  // upright box around them, so a rotated mask clips to its bounds and not to its slanted edges.
  if (rect.valid && object->GetComponent<RectMask>() && object->GetComponent<RectMask>()->enabled()) {
    vec2 lo = corners[0], hi = corners[0];
    for (const vec2& p : corners) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    clip = Intersect(clip, lo, hi);
    if (clip.width == 0 || clip.height == 0) return;
  }
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) DrawTree(t->GetChild(i)->gameObject(), clip, mine);
}

// Corners run bottom left, top left, top right, bottom right. Points are placed from the first
// corner along two edges, so rotated rectangles need no special case.
void UiPass::DrawImage(const Image& image, const vec2 c[4]) {
  const Color tint = image.drawColor();
  if (tint.a <= 0) return;
  const vec4 color = Premultiplied(tint);
  FlatBatch& batch = renderer_.flat();
  const Sprite* sprite = image.sprite.get();
  const unsigned texture = sprite ? PictureTexture(sprite->texture) : 0;
  batch.SetPicture(texture);
  ++images_;
  const vec2 origin = c[0], axisX = c[3] - c[0], axisY = c[1] - c[0];
  auto at = [&](float fx, float fy) { return vec3(origin + axisX * fx + axisY * fy, 0); };
  // Without a usable picture the quad carries the tint alone; the corners share one uv, so nothing
  // varies across it.
  if (!sprite || !texture || sprite->textureSize.x <= 0 || sprite->textureSize.y <= 0) {
    batch.Quad({at(0, 0), {0, 0}, color}, {at(0, 1), {0, 0}, color}, {at(1, 1), {0, 0}, color},
               {at(1, 0), {0, 0}, color});
    return;
  }
  const vec2 tex = sprite->textureSize;
  const vec4 r = sprite->rect;
  const float u0 = r.x / tex.x, u1 = (r.x + r.z) / tex.x;
  // Sprite rectangles count from the top of the atlas: y 32 and height 64 in a 256 high atlas give
  // vTop 0.125 and vBottom 0.375.
  const float vTop = r.y / tex.y, vBottom = (r.y + r.w) / tex.y;
  const vec2 size = image.rectTransform() ? image.rectTransform()->rectSize() : vec2(r.z, r.w);
  // Nine slices: the borders keep their size in canvas units (one atlas pixel
  // each) unless the rect is too small for them, then they shrink together.
  vec4 b = sprite->border;  // left, bottom, right, top
  // Borders of 30 and 10 in a width of 20 are halved to 15 and 5. The cuts then both fall at 0.75,
  // and the loop below skips the empty middle column.
  if (size.x > 0 && b.x + b.z > size.x) {
    const float k = size.x / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (size.y > 0 && b.y + b.w > size.y) {
    const float k = size.y / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const bool sliced = (b.x + b.y + b.z + b.w) > 0 && size.x > 0 && size.y > 0;
  if (!sliced) {
    batch.Quad({at(0, 0), {u0, vBottom}, color}, {at(0, 1), {u0, vTop}, color}, {at(1, 1), {u1, vTop}, color},
               {at(1, 0), {u1, vBottom}, color});
    return;
  }
  const float fx[4] = {0, b.x / size.x, 1 - b.z / size.x, 1};
  const float fy[4] = {0, b.y / size.y, 1 - b.w / size.y, 1};
  // Texture cuts use the sprite's full border even when the drawn one was shrunk, so a corner is
  // scaled down and not cropped.
  const float ux[4] = {u0, u0 + sprite->border.x / tex.x, u1 - sprite->border.z / tex.x, u1};
  const float vy[4] = {vBottom, vBottom - sprite->border.y / tex.y, vTop + sprite->border.w / tex.y, vTop};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (fx[i + 1] - fx[i] <= 1e-6f || fy[j + 1] - fy[j] <= 1e-6f) continue;
      batch.Quad({at(fx[i], fy[j]), {ux[i], vy[j]}, color}, {at(fx[i], fy[j + 1]), {ux[i], vy[j + 1]}, color},
                 {at(fx[i + 1], fy[j + 1]), {ux[i + 1], vy[j + 1]}, color},
                 {at(fx[i + 1], fy[j]), {ux[i + 1], vy[j]}, color});
    }
}

void UiPass::DrawText(const Text& text, const vec2 c[4]) {
  const Color tint = text.drawColor();
  if (tint.a <= 0 || text.text.empty()) return;
  std::shared_ptr<const Font> font = text.font;
  TextLayoutResult layout;
  const RectTransform* rt = text.rectTransform();
  const vec2 size = rt ? rt->rectSize() : vec2(0);
  if (font) {
    layout = text.Layout();
  } else {
    // A label without a font of its own is laid out and drawn in the game's font.
    if (!defaultFontTried_) {
      // Set before loading, so a missing default font is not looked for again for each label in
      // each frame.
      defaultFontTried_ = true;
      defaultFont_ = Font::Load(kDefaultFont);
    }
    font = defaultFont_;
    if (!font) return;
    TextStyle style;
    style.font = font.get();
    style.fontSize = float(text.fontSize);
    style.lineSpacing = text.lineSpacing;
    style.alignment = text.alignment;
    style.wrap = text.wrap;
    layout = TextLayout::Layout(text.text, style, size);
  }
  const FontInfo* info = Info(font);
  // An atlas that failed to load has id 0, and its labels are left out.
  if (!info || !info->texture || font->textureSize.x <= 0 || font->textureSize.y <= 0) return;
  FlatBatch& batch = renderer_.flat();
  batch.SetText(info->texture);
  const vec4 color = Premultiplied(tint);
  vec4 params(info->distanceField ? 1 : 2, 0, 0, 0);
  vec4 outline(0);
  if (info->distanceField && WantsOutline(tint)) {
    params.y = 2.2f * info->pixelsPerUnit;
    // The outline's alpha follows the tint, so both fade together: at a tint alpha of 0.5 it is
    // 0.3.
    outline = Premultiplied(Color(0.05f, 0.08f, 0.15f, 0.6f * tint.a));
  }
  // Guards the divisions below, which turn the edges into pixels per canvas unit. A rectangle 200
  // units wide drawn over 100 pixels gives 0.5, so a glyph at x 40 starts 20 pixels from the
  // corner.
  if (size.x <= 0 || size.y <= 0) return;
  const vec2 origin = c[0], axisX = (c[3] - c[0]) / size.x, axisY = (c[1] - c[0]) / size.y;
  auto at = [&](float x, float y) { return vec3(origin + axisX * x + axisY * y, 0); };
  const vec2 tex = font->textureSize;
  for (const GlyphQuad& q : layout.glyphs) {
    // Glyphs with no area in the atlas, as a space may have, add no quad and are not counted.
    if (!q.glyph || q.glyph->rect.z <= 0 || q.glyph->rect.w <= 0) continue;
    const vec4 r = q.glyph->rect;
    const float u0 = r.x / tex.x, u1 = (r.x + r.z) / tex.x, vTop = r.y / tex.y, vBottom = (r.y + r.w) / tex.y;
    batch.Quad({at(q.min.x, q.min.y), {u0, vBottom}, color, params, outline},
               {at(q.min.x, q.max.y), {u0, vTop}, color, params, outline},
               {at(q.max.x, q.max.y), {u1, vTop}, color, params, outline},
               {at(q.max.x, q.min.y), {u1, vBottom}, color, params, outline});
    ++glyphs_;
  }
}

}  // namespace pincut
