/*
 * Draws the canvases over the scene. Draw collects those that sort on their own, orders them by
 * layer and order, and walks each one's object tree, parents before children, so later graphics
 * cover earlier ones. The walk narrows a clip box at scroll views, and DrawGraphic turns each
 * image, raw image or label into one quad for the batch. TextureCache uploads the pixels that
 * sprites and raw images need and drops textures whose source is gone or long unused.
 */
#include "engine/window/UiPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"

namespace Engine::Window {
namespace {
constexpr int64_t KEEP_UNUSED_FRAMES = 300;

struct Bounds {
  float xMin, yMin, xMax, yMax;
};

Bounds BoundsOf(const std::array<Vector3, 4>& corners) {
  Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vector3& c : corners) {
    b.xMin = std::min(b.xMin, c.x);
    b.yMin = std::min(b.yMin, c.y);
    b.xMax = std::max(b.xMax, c.x);
    b.yMax = std::max(b.yMax, c.y);
  }
  return b;
}

// Where a point `t` of the way along each edge lands: the lower-left to lower-right edge and the
// upper-left to upper-right one, so rotated and scaled rectangles are cut along their own axis.
std::array<Vector3, 4> CutHorizontally(const std::array<Vector3, 4>& c, float from, float to) {
  // Keeps the lower left, upper left, upper right, lower right order. From 0 to 0.25 on a
  // rectangle 200 wide leaves its left 50.
  return {Vector3::Lerp(c[0], c[3], from), Vector3::Lerp(c[1], c[2], from), Vector3::Lerp(c[1], c[2], to),
          Vector3::Lerp(c[0], c[3], to)};
}

std::array<Vector3, 4> Corners(float x0, float y0, float x1, float y1) {
  return {Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}};
}

}  // namespace

// Deletes GL names, so the context must still be current.
TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
}

GLuint TextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
  // The upload reads width * height * 4 bytes from the pixels, so any other size is refused. 0
  // tells the caller to draw without a texture.
  if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
      texture->pixels().size() != static_cast<size_t>(texture->width()) * texture->height() * 4) {
    return 0;
  }
  // The raw address is only the lookup key. The weak owner tells whether it still belongs to the
  // same texture, without keeping that texture alive.
  Entry& entry = entries_[texture.get()];
  // A texture freed and another made at the same address is a new one.
  const bool same = entry.texture && entry.owner.lock() == texture;
  if (!same || entry.revision != texture->revision()) {
    // A stale entry's GL name is filled again, so nothing leaks; a new entry passes 0 and gets a
    // fresh name.
    entry.texture = UploadTexture(texture->width(), texture->height(), texture->pixels().data(), entry.texture);
    entry.owner = texture;
    entry.revision = texture->revision();
  }
  entry.lastUsed = frame_;
  return entry.texture;
}

void TextureCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry whose texture has been freed goes at once, without waiting for the 300 frames.
    if (it->second.owner.expired() || frame_ - it->second.lastUsed > KEEP_UNUSED_FRAMES) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void UiPass::MissingTexture(const std::string& what) {
  // insert reports true only the first time a text is seen, so a graphic drawn each frame warns
  // once.
  if (reportedMissing_.insert(what).second) {
    Log::Warning("window: " + what + " has no pixels to show: drawn as its colour");
  }
}

void UiPass::Draw(int width, int height, const std::optional<Mat4>& sceneViewProjection, FlatBatch& flat, GLuint white,
                  TextCache& text, TextureCache& textures) {
  // Walk and DrawGraphic reach the batch and caches through these pointers, which are set anew on
  // each call.
  flat_ = &flat;
  white_ = white;
  text_ = &text;
  textures_ = &textures;
  flat.ResetDrawCount();
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  // Roots and canvases that sort on their own; the rest draw within their parent's tree.
  struct Entry {
    Canvas* canvas;
    int layer, order;
    size_t index;
  };
  std::vector<Entry> entries;
  const std::vector<Canvas*>& enabled = Canvas::enabledCanvases();
  for (size_t i = 0; i < enabled.size(); ++i) {
    Canvas* canvas = enabled[i];
    if (!canvas->gameObject()->activeInHierarchy()) continue;
    if (!canvas->isRootCanvas() && !canvas->overrideSorting()) continue;
    entries.push_back({canvas, SortingLayer::GetLayerValueFromName(canvas->sortingLayerName()), canvas->sortingOrder(), i});
  }
  // Layer decides first: layer 0 with order 5 draws before layer 1 with order 0. Equal canvases
  // keep their place in the enabled list because the sort is stable.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.order < b.order;
  });
  const Mat4 pixels = Mat4::Ortho(static_cast<float>(width), static_cast<float>(height));
  for (const Entry& entry : entries) {
    const Canvas* root = entry.canvas->rootCanvas();
    const bool screenSpace = (root ? root : entry.canvas)->renderMode() != RenderMode::WorldSpace;
    // Without a camera there is no matrix to place a world-space canvas with.
    if (!screenSpace && !sceneViewProjection) continue;
    flat.Begin(screenSpace ? pixels : *sceneViewProjection, white);
    Walk(entry.canvas->gameObject(), entry.canvas, std::nullopt, screenSpace);
    flat.Flush();
  }
  // Begin keeps the clip, so a box left over from the last walk would cut the next frame's scene
  // as well.
  flat.SetClip(nullptr);
  draws_ = flat.draws();
}

// The clip is passed by value, so a box narrowed in one branch does not reach its siblings.
void UiPass::Walk(GameObject* object, const Canvas* entry, Clip clip, bool screenSpace) {
  if (!object->activeInHierarchy()) return;
  // A nested canvas with its own sorting is in the sorted list already; drawing it here would show
  // it twice. The entry canvas itself must pass, or its tree would never be drawn.
  if (const Canvas* canvas = object->GetComponent<Canvas>();
      canvas && canvas != entry && canvas->isActiveAndEnabled() && canvas->overrideSorting()) {
    return;  // drawn in its own place in the order
  }
  flat_->SetClip(clip ? &*clip : nullptr);
  // The scroll view's own graphic uses the outer clip; only its children get the narrower one.
  DrawGraphic(object, screenSpace);
  Clip inner = clip;
  // The scissor box is in window pixels, and only a screen-space canvas has its corners in those.
  if (const ScrollRect* scroll = object->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled() && screenSpace) {
    if (const RectTransform* viewport = scroll->viewport()) {
      const Bounds b = BoundsOf(viewport->GetWorldCorners());
      // Rounded outwards so partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21, a
      // width of 11.
      std::array<int, 4> box{static_cast<int>(std::floor(b.xMin)), static_cast<int>(std::floor(b.yMin)), 0, 0};
      int x1 = static_cast<int>(std::ceil(b.xMax)), y1 = static_cast<int>(std::ceil(b.yMax));
      // Nested scroll views show only their overlap: an outer box from 0 to 100 and a viewport
      // from 60 to 150 leave 60 to 100, a width of 40.
      if (clip) {
        box[0] = std::max(box[0], (*clip)[0]);
        box[1] = std::max(box[1], (*clip)[1]);
        x1 = std::min(x1, (*clip)[0] + (*clip)[2]);
        y1 = std::min(y1, (*clip)[1] + (*clip)[3]);
      }
      // Boxes that do not overlap would give a negative size, which glScissor rejects. Zero hides
      // everything inside.
      box[2] = std::max(0, x1 - box[0]);
      box[3] = std::max(0, y1 - box[1]);
      inner = box;
    }
  }
  for (GameObject* child : object->children()) Walk(child, entry, inner, screenSpace);
}

void UiPass::DrawGraphic(GameObject* object, bool screenSpace) {
  const Graphic* graphic = object->GetComponent<Graphic>();
  if (!graphic || !graphic->isActiveAndEnabled() || !graphic->drawsContent()) return;
  const RectTransform* rect = object->GetComponent<RectTransform>();
  if (!rect) return;
  const std::array<Vector3, 4> corners = rect->GetWorldCorners();
  const Color color = graphic->color();

  if (const auto* image = dynamic_cast<const Image*>(graphic)) {
    std::array<Vector3, 4> quad = corners;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    GLuint texture = white_;
    if (const std::shared_ptr<Sprite>& sprite = image->sprite()) {
      const std::shared_ptr<Texture2D>& pixels = sprite->texture();
      // On 0 the white texture stays in place and the image shows as its plain colour. A result
      // other than 0 also means width and height are positive, so the divisions below hold.
      if (GLuint uploaded = textures_->Get(pixels)) {
        texture = uploaded;
        const Rect r = sprite->rect();
        const float w = static_cast<float>(pixels->width()), h = static_cast<float>(pixels->height());
        // From sprite pixels to texture shares: x = 32 and width 32 in a texture 128 wide give u
        // from 0.25 to 0.5.
        u0 = r.x / w, v0 = r.y / h, u1 = r.xMax() / w, v1 = r.yMax() / h;
      } else {
        MissingTexture("the sprite '" + sprite->name() + "'");
      }
    }
    if (image->type() == Image::Type::Filled) {
      const float fill = image->fillAmount();
      if (fill <= 0) return;
      quad = CutHorizontally(corners, 0, fill);
      // Trimmed by the same share as the quad, so the picture is cut off and not squeezed: u from
      // 0.25 to 0.5 at half fill ends at 0.375.
      u1 = u0 + (u1 - u0) * fill;
    }
    flat_->SetTexture(texture);
    flat_->Quad(quad, color, u0, v0, u1, v1);
    return;
  }
  if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) {
    GLuint texture = white_;
    // A render texture (a video's) has no pixels here: the graphic shows its colour.
    if (const auto picture = std::dynamic_pointer_cast<Texture2D>(raw->texture())) {
      if (GLuint uploaded = textures_->Get(picture)) {
        texture = uploaded;
      } else {
        MissingTexture("the texture '" + picture->name() + "'");
      }
    }
    const Rect uv = raw->uvRect();
    flat_->SetTexture(texture);
    flat_->Quad(corners, color, uv.x, uv.y, uv.xMax(), uv.yMax());
    return;
  }
  if (const auto* label = dynamic_cast<const Text*>(graphic)) {
    // Size and position below are worked out in window pixels, so labels on world-space canvases
    // are not drawn.
    if (label->text().empty() || !screenSpace) return;
    const Bounds b = BoundsOf(corners);
    const Rect local = rect->rect();
    // Window pixels per local unit: a rectangle 50 high that covers 75 pixels gives 1.5, and font
    // size 20 is rendered at 30. Rendering at the final size avoids stretching the glyphs.
    const float scale = local.height > 0 ? (b.yMax - b.yMin) / local.height : 1;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(label->fontSize()) * scale)));
    // At least 1, because 0 would tell the text cache not to wrap at all.
    const int wrap = std::max(1, static_cast<int>(b.xMax - b.xMin));
    const TextTexture* texture = text_->Get(label->text(), pixelSize, wrap);
    float w, h;
    if (texture) {
      w = static_cast<float>(texture->width);
      h = static_cast<float>(texture->height);
    } else {
      // Without a font: a faint block where the text would stand.
      w = std::min(b.xMax - b.xMin, 0.55f * static_cast<float>(pixelSize * label->text().size()));
      h = 1.2f * static_cast<float>(pixelSize);
    }
    const int anchor = static_cast<int>(label->alignment());
    // The alignment counts along rows of three: 5 gives column 2 and row 1, the right edge at
    // middle height.
    const int column = anchor % 3, row = anchor / 3;  // row 0 upper, 2 lower
    const float x = column == 0 ? b.xMin : column == 1 ? (b.xMin + b.xMax - w) / 2 : b.xMax - w;
    const float y = row == 0 ? b.yMax - h : row == 1 ? (b.yMin + b.yMax - h) / 2 : b.yMin;
    // Whole pixels keep the glyphs sharp.
    const float x0 = std::round(x), y0 = std::round(y);
    Color shown = color;
    if (!texture) shown.a *= 0.25f;
    flat_->SetTexture(texture ? texture->texture : white_);
    // Text rows are uploaded from the top, so v = 1 is the bottom row and belongs at the lower
    // corners.
    flat_->Quad(Corners(x0, y0, x0 + w, y0 + h), shown, 0, 1, 1, 0);
  }
}

}  // namespace Engine::Window
