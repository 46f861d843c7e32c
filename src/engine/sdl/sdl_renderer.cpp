#include "engine/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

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
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (TTF_WasInit()) TTF_Quit();
}

SDL_Texture* SdlRenderer::TextureFor(const Sprite& sprite) {
  auto it = sprites_.find(&sprite);
  if (it != sprites_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  const ImageData& img = sprite.Pixels();
  if (img.width <= 0 || img.height <= 0) return nullptr;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  sprites_[&sprite] = {tex, img.width, img.height, frame_};
  return tex;
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const SDL_FRect& dst, double angle, Color color, bool flipX,
                             bool flipY, float fill, int fillMethod, const SDL_FPoint* center) {
  SDL_Texture* tex = TextureFor(sprite);
  if (!tex || color.a <= 0 || fill <= 0) return;
  SDL_SetTextureColorMod(tex, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(tex, Byte(color.a));
  const CachedTexture& ct = sprites_[&sprite];
  SDL_Rect src{0, 0, ct.w, ct.h};
  SDL_FRect out = dst;
  if (fill < 1) {
    // Horizontal fills from the left, vertical from the bottom; radial draws as vertical.
    if (fillMethod == 0) {
      src.w = std::max(1, static_cast<int>(ct.w * fill));
      out.w = dst.w * fill;
    } else {
      int h = std::max(1, static_cast<int>(ct.h * fill));
      src.y = ct.h - h;
      src.h = h;
      out.y = dst.y + dst.h * (1 - fill);
      out.h = dst.h * fill;
    }
  }
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, tex, &src, &out, angle, center, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::FillRect(const SDL_FRect& dst, Color color) {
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
  if (!ct.texture || ct.text != text || ct.size != size || ct.bold != bold || ct.color != packed) {
    if (ct.texture) SDL_DestroyTexture(ct.texture);
    ct = CachedText{};
    TTF_Font* font = Font(size, bold);
    if (!font) return;
    ct.text.assign(text);
    SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, ct.text.c_str(), c, static_cast<Uint32>(std::max(1.0f, box.w)));
    if (!surface) return;
    ct.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    ct.w = surface->w;
    ct.h = surface->h;
    SDL_FreeSurface(surface);
    if (!ct.texture) return;
    SDL_SetTextureAlphaMod(ct.texture, Byte(color.a));
    ct.size = size;
    ct.bold = bold;
    ct.color = packed;
  }
  ct.lastUsed = frame_;
  float x = align == 0 ? box.x : (align == 2 ? box.x + box.w - ct.w : box.x + (box.w - ct.w) / 2);
  float y = box.y + (box.h - ct.h) / 2;
  SDL_FRect dst{x, y, static_cast<float>(ct.w), static_cast<float>(ct.h)};
  SDL_RenderCopyF(renderer_, ct.texture, nullptr, &dst);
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
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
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
  SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
  SDL_RenderClear(renderer_);
  float screenH = static_cast<float>(Screen::height());
  for (const DrawItem& item : list_.items()) {
    const Rect& r = item.screenRect;
    SDL_FRect dst{r.x, screenH - (r.y + r.height), r.width, r.height};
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
        DrawText(item.source, item.text, static_cast<int>(std::lround(item.pixelFontSize)), item.bold, item.color, dst,
                 item.alignment == Text::Align::Left ? 0 : (item.alignment == Text::Align::Right ? 2 : 1));
        break;
    }
  }
  Evict();
}

}  // namespace eng::sdl
