#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/platform/FlatBatch.h"

namespace pincut {

class Scene;
class SceneObject;
class GlRenderer;
class Image;
class Text;
class Font;

// The UI over the 3D scene: every canvas by its sorting order, and below each
// its images and texts in hierarchy order (parents under children, earlier
// siblings under later ones), clipped by RectMasks, with a small squeeze on a
// button held down. Rects come from RectTransform::screenRect(), the same
// rects presses are tested against.
class UiPass {
 public:
  explicit UiPass(GlRenderer& renderer);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;
  void Draw(Scene& scene);

  // The font texts without one of their own are drawn in.
  static constexpr const char* kDefaultFont = "Fonts/Text";
  // How much a held button shrinks.
  static constexpr float kPressedScale = 0.94f;

  int imagesDrawn() const { return images_; }
  // The mip level a picture atlas was uploaded from (0: its full size); -1
  // when it is not loaded.
  int PictureFirstLevel(const std::string& path) const;
  // The largest level a UI drawn at `uiScale` screen pixels per canvas unit samples.
  static int FirstLevelFor(float uiScale);
  int glyphsDrawn() const { return glyphs_; }

 private:
  // A 2D affine map of screen points (press squeezes, nested).
  struct Squeeze {
    vec2 centre{0};
    float scale = 1;
    vec2 Apply(vec2 p) const { return centre + (p - centre) * scale; }
  };
  struct FontInfo {
    std::weak_ptr<const Font> font;
    unsigned texture = 0;
    bool distanceField = false;
    float pixelsPerUnit = 0;  // distance units per atlas pixel
  };

  void DrawTree(SceneObject* object, ClipRect clip, const std::vector<Squeeze>& squeezes);
  void DrawImage(const Image& image, const vec2 corners[4]);
  void DrawText(const Text& text, const vec2 corners[4]);
  unsigned PictureTexture(const std::string& path);
  void FitPicturesTo(float uiScale);
  const FontInfo* Info(const std::shared_ptr<const Font>& font);

  GlRenderer& renderer_;
  // Atlases by content path, read straight into GL (no copy kept in memory):
  // pictures premultiplied with mipmaps, text atlases as one channel.
  struct Picture {
    unsigned id = 0;
    int firstLevel = 0;
  };
  std::unordered_map<std::string, Picture> pictures_;
  // Pictures are uploaded from this mip level on (the UI's scale decides).
  int firstLevel_ = 0;
  std::unordered_map<std::string, unsigned> textAtlases_;
  std::unordered_map<const Font*, FontInfo> fonts_;
  std::shared_ptr<Font> defaultFont_;
  bool defaultFontTried_ = false;
  int images_ = 0;
  int glyphs_ = 0;
};

}  // namespace pincut
