#include "engine/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/frame_work.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"

namespace eng::sdl {

namespace {
constexpr uint64_t kEvictAfterFrames = 300;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
uint32_t Pack(Color c) {
  return (uint32_t(Byte(c.r)) << 24) | (uint32_t(Byte(c.g)) << 16) | (uint32_t(Byte(c.b)) << 8) | Byte(c.a);
}
std::string FindFont(bool bold) {
  const char* candidates[] = {
      bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  for (const char* c : candidates)
    if (std::filesystem::exists(c)) return c;
  return {};
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) Debug::LogWarning(std::string("No text: ") + TTF_GetError());
  regularFont_ = FindFont(false);
  boldFont_ = FindFont(true);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, t] : sprites_) SDL_DestroyTexture(t.texture);
  sizes_.clear();
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (TTF_WasInit()) TTF_Quit();
}

Letterbox ComputeLetterbox(int outputW, int outputH, int screenW, int screenH) {
  Letterbox b;
  b.outputW = outputW;
  b.outputH = outputH;
  if (screenW <= 0 || screenH <= 0 || outputW <= 0 || outputH <= 0) return b;
  b.scale = std::min(static_cast<float>(outputW) / screenW, static_cast<float>(outputH) / screenH);
  b.offsetX = (outputW - screenW * b.scale) / 2;
  b.offsetY = (outputH - screenH * b.scale) / 2;
  return b;
}

const SdlRenderer::CachedTexture* SdlRenderer::TextureFor(const Sprite& sprite, int w, int h) {
  // A picture nobody asked for ahead starts decoding now; until the background thread is
  // done it is left out of the frame (a frame or two) rather than waited for.
  sprite.DecodeAhead();
  if (!sprite.PixelsReady()) return nullptr;
  const ImageData& img = sprite.Pixels();
  if (img.width <= 0 || img.height <= 0) return nullptr;
  // Within a couple of pixels of the picture's own size, draw the picture itself; so too while
  // the size is still changing (a pop or a punch), rather than making a texture per frame.
  SizeSeen& seen = sizes_[&sprite];
  seen.frames = (seen.w == w && seen.h == h && seen.lastFrame + 1 >= frame_) ? seen.frames + 1 : 0;
  seen.w = w;
  seen.h = h;
  seen.lastFrame = frame_;
  if ((std::abs(w - img.width) <= 2 && std::abs(h - img.height) <= 2) || seen.frames < 3) w = h = 0;
  w = std::clamp(w, 0, 4096);
  h = std::clamp(h, 0, 4096);
  auto key = std::make_tuple(&sprite, w, h);
  auto it = sprites_.find(key);
  if (it != sprites_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  detail::WorkTimer timer("texture", sprite.path);
  SDL_Surface* original = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width,
                                                             img.height, 32, img.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!original) return nullptr;
  SDL_Surface* surface = original;
  if (w > 0 && h > 0) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface || SDL_SoftStretchLinear(original, nullptr, surface, nullptr) != 0) {
      if (surface) SDL_FreeSurface(surface);
      surface = original;
    }
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  CachedTexture ct{tex, surface->w, surface->h, frame_, false};
  if (surface != original) SDL_FreeSurface(surface);
  SDL_FreeSurface(original);
  if (!tex) return nullptr;
  // Opaque pictures (backgrounds) skip blending, the costliest part of a software fill.
  bool opaque = true;
  for (size_t i = 3; i < img.rgba.size() && opaque; i += 4) opaque = img.rgba[i] == 255;
  SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  ct.opaque = opaque;
  return &(sprites_[key] = ct);
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const SDL_FRect& dst, double angle, Color color, bool flipX,
                             bool flipY, float fill, int fillMethod, const SDL_FPoint* center) {
  if (color.a <= 0 || fill <= 0 || dst.w < 0.5f || dst.h < 0.5f) return;
  const CachedTexture* ct = TextureFor(sprite, static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h)));
  if (!ct) return;
  SDL_Texture* tex = ct->texture;
  SDL_SetTextureColorMod(tex, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(tex, Byte(color.a));
  SDL_Rect src{0, 0, ct->w, ct->h};
  SDL_FRect out = dst;
  if (fill < 1) {
    // Horizontal fills from the left, vertical from the bottom; radial draws as vertical.
    if (fillMethod == 0) {
      src.w = std::max(1, static_cast<int>(ct->w * fill));
      out.w = dst.w * fill;
    } else {
      int h = std::max(1, static_cast<int>(ct->h * fill));
      src.y = ct->h - h;
      src.h = h;
      out.y = dst.y + dst.h * (1 - fill);
      out.h = dst.h * fill;
    }
  }
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // Whole-pixel 1:1 copies take the fastest path of every renderer.
  if (angle == 0 && flip == 0) {
    SDL_Rect o{static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)), src.w, src.h};
    if (std::abs(out.w - src.w) > 2 || std::abs(out.h - src.h) > 2) {
      SDL_RenderCopyF(renderer_, tex, &src, &out);
    } else {
      SDL_RenderCopy(renderer_, tex, &src, &o);
    }
    return;
  }
  SDL_RenderCopyExF(renderer_, tex, &src, &out, angle, center, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::FillRect(const SDL_FRect& dst, Color color) {
  if (color.a <= 0) return;  // invisible hit areas of buttons
  SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderFillRectF(renderer_, &dst);
}

TTF_Font* SdlRenderer::Font(int size, bool bold) {
  auto key = std::make_pair(size, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& file = bold ? boldFont_ : regularFont_;
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
  fonts_[key] = font;
  return font;
}

void SdlRenderer::DrawText(const void* owner, std::string_view text, int size, bool bold, Color color,
                           const SDL_FRect& box, int align) {
  if (text.empty() || color.a <= 0) return;
  size = std::clamp(size, 4, 400);
  uint32_t packed = Pack(color);
  CachedText& ct = texts_[owner];
  // A box that grows (a dialog popping in) must wrap the text again at its new width.
  const int wrap = static_cast<int>(std::max(1.0f, box.w));
  if (!ct.texture || ct.text != text || ct.size != size || ct.bold != bold || ct.color != packed ||
      ct.wrap != wrap) {
    detail::WorkTimer timer("text", text);
    if (ct.texture) SDL_DestroyTexture(ct.texture);
    ct = CachedText{};
    TTF_Font* font = Font(size, bold);
    if (!font) return;
    ct.text.assign(text);
    SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, ct.text.c_str(), c, static_cast<Uint32>(wrap));
    if (!surface) return;
    ct.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    ct.w = surface->w;
    ct.h = surface->h;
    SDL_FreeSurface(surface);
    if (!ct.texture) return;
    SDL_SetTextureAlphaMod(ct.texture, Byte(color.a));
    ct.size = size;
    ct.wrap = wrap;
    ct.bold = bold;
    ct.color = packed;
  }
  ct.lastUsed = frame_;
  float x = align == 0 ? box.x : (align == 2 ? box.x + box.w - ct.w : box.x + (box.w - ct.w) / 2);
  float y = box.y + (box.h - ct.h) / 2;
  SDL_FRect dst{x, y, static_cast<float>(ct.w), static_cast<float>(ct.h)};
  SDL_RenderCopyF(renderer_, ct.texture, nullptr, &dst);
}

bool SdlRenderer::FirstItemCovers(const SDL_Rect& area) {
  if (list_.items().empty()) return false;
  const DrawItem& item = list_.items().front();
  if (item.kind == DrawItem::Kind::Text || !item.sprite || item.rotation != 0 || item.color.a < 1) return false;
  if (item.kind == DrawItem::Kind::Image && (item.preserveAspect || item.fillAmount < 1)) return false;
  SDL_FRect dst = box_.Map(item.screenRect, static_cast<float>(Screen::height()));
  if (dst.x > area.x + 0.5f || dst.y > area.y + 0.5f || dst.x + dst.w < area.x + area.w - 0.5f ||
      dst.y + dst.h < area.y + area.h - 0.5f)
    return false;
  const CachedTexture* ct = TextureFor(*item.sprite, static_cast<int>(std::lround(dst.w)),
                                       static_cast<int>(std::lround(dst.h)));
  return ct && ct->opaque;
}

void SdlRenderer::ClearBars(const SDL_Rect& inside) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  const int w = box_.outputW, h = box_.outputH;
  const SDL_Rect bars[] = {{0, 0, w, inside.y},
                           {0, inside.y + inside.h, w, h - inside.y - inside.h},
                           {0, inside.y, inside.x, inside.h},
                           {inside.x + inside.w, inside.y, w - inside.x - inside.w, inside.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
}

void SdlRenderer::Evict() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(sizes_, [&](auto& p) { return frame_ - p.second.lastFrame > kEvictAfterFrames; });
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    bool scaled = std::get<1>(it->first) != 0;
    if (frame_ - it->second.lastUsed > (scaled ? kEvictAfterFrames / 3 : kEvictAfterFrames)) {
      SDL_DestroyTexture(it->second.texture);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::sdl

namespace eng::sdl {

void SdlRenderer::Draw() {
  ++frame_;
  list_.Build();
  Color clear = list_.clearColor();
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  box_ = ComputeLetterbox(outW, outH, Screen::width(), Screen::height());
  float screenH = static_cast<float>(Screen::height());
  SDL_Rect inside{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY),
                  static_cast<int>(std::lround(Screen::width() * box_.scale)),
                  static_cast<int>(std::lround(Screen::height() * box_.scale))};
  // A battle's background covers the screen: clearing under it would fill every pixel twice.
  if (FirstItemCovers(inside)) {
    ClearBars(inside);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the bars
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderFillRect(renderer_, &inside);
  }
  SDL_RenderSetClipRect(renderer_, &inside);
  for (const DrawItem& item : list_.items()) {
    SDL_FRect dst = box_.Map(item.screenRect, screenH);
    switch (item.kind) {
      case DrawItem::Kind::Sprite:
      case DrawItem::Kind::Image:
        if (!item.sprite) {
          FillRect(dst, item.color);
          break;
        }
        if (item.kind == DrawItem::Kind::Image && item.preserveAspect && item.sprite->pixelHeight > 0) {
          float aspect = static_cast<float>(item.sprite->pixelWidth) / item.sprite->pixelHeight;
          float w = std::min(dst.w, dst.h * aspect), h = w / aspect;
          dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
        }
        {
          // Turn about the item's pivot (SDL measures from the top-left, y down).
          SDL_FPoint center{item.pivot.x * dst.w, (1 - item.pivot.y) * dst.h};
          DrawSprite(*item.sprite, dst, -item.rotation, item.color, item.flipX, item.flipY,
                     item.kind == DrawItem::Kind::Image && item.imageType == Image::Type::Filled ? item.fillAmount : 1,
                     item.fillMethod == Image::FillMethod::Horizontal ? 0 : 1, &center);
        }
        break;
      case DrawItem::Kind::Text:
        DrawText(item.source, item.text, static_cast<int>(std::lround(item.pixelFontSize * box_.scale)), item.bold,
                 item.color, dst,
                 item.alignment == Text::Align::Left ? 0 : (item.alignment == Text::Align::Right ? 2 : 1));
        break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  Evict();
}

}  // namespace eng::sdl
