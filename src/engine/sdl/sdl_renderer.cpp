#include "engine/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/background_jobs.h"
#include "engine/frame_work.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"

namespace eng::sdl {

namespace {
constexpr uint64_t kEvictAfterFrames = 300;
// Smaller pictures are made at once: a character's pose (620x480 at most), a digit or an arrow
// that showed a frame late would be seen, and each costs well under a millisecond.
constexpr int kPrepareAheadPixels = 400'000;
// A full-screen picture at the phone's resolution is 8 MB: copied in one frame (its pages
// touched for the first time) it would take the whole frame, so it is copied over several.
constexpr int64_t kUploadBytesPerFrame = 4 << 20;
// An item joins the stage layer after standing still this long (so a character's pose, which
// changes every few frames, never does), and the layer holds at most this many items.
constexpr int kSettleFrames = 30;
constexpr size_t kLayerItems = 16;
constexpr float kTiledFillPixels = 256 * 256;

// Scales (when w, h > 0) and converts the picture, and tells whether every pixel is opaque.
// Any thread: only surfaces of its own.
SDL_Surface* PrepareSurface(const ImageData& img, int w, int h, Uint32 format, bool& opaque) {
  // Opaque pictures (backgrounds) will skip blending, the costliest part of a software fill.
  opaque = true;
  for (size_t i = 3; i < img.rgba.size() && opaque; i += 4) opaque = img.rgba[i] == 255;
  SDL_Surface* original =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width,
                                         img.height, 32, img.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!original) return nullptr;
  SDL_Surface* source = original;
  SDL_Surface* scaled = nullptr;
  if (w > 0 && h > 0) {
    scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (scaled && SDL_SoftStretchLinear(original, nullptr, scaled, nullptr) == 0) source = scaled;
  }
  SDL_Surface* out = SDL_ConvertSurfaceFormat(source, format, 0);
  SDL_FreeSurface(scaled);
  SDL_FreeSurface(original);
  return out;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
uint32_t Pack(Color c) {
  return (uint32_t(Byte(c.r)) << 24) | (uint32_t(Byte(c.g)) << 16) | (uint32_t(Byte(c.b)) << 8) |
         Byte(c.a);
}
std::string FindFont(bool bold) {
  const char* candidates[] = {bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                   : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  for (const char* c : candidates)
    if (std::filesystem::exists(c)) return c;
  return {};
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  // Counted by SDL_ttf: a second renderer's end must not close the first one's fonts.
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_) Debug::LogWarning(std::string("No text: ") + TTF_GetError());
  regularFont_ = FindFont(false);
  boldFont_ = FindFont(true);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The renderer's own format with alpha: uploads are then plain copies.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) &&
          SDL_BITSPERPIXEL(info.texture_formats[i]) == 32) {
        textureFormat_ = info.texture_formats[i];
        break;
      }
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, t] : sprites_) SDL_DestroyTexture(t.texture);
  if (layer_) SDL_DestroyTexture(layer_);
  for (auto& [k, t] : strips_) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : turned_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [k, p] : preparing_) Forget(*p);
  preparing_.clear();  // a job still running frees its own pixels
  sizes_.clear();
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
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
  standIn_ = false;
  // A picture nobody asked for ahead starts decoding now; until the background thread is
  // done it is left out of the frame (a frame or two) rather than waited for.
  sprite.DecodeAhead();
  if (!sprite.PixelsReady()) return nullptr;
  const ImageData& img = sprite.Pixels();
  if (img.width <= 0 || img.height <= 0) return nullptr;
  // Within a couple of pixels of the picture's own size, draw the picture itself; so too while
  // the size is still changing (a pop or a punch), rather than making a texture per frame.
  SizeSeen& seen = sizes_[sprite.serial()];
  seen.frames = (seen.w == w && seen.h == h && seen.lastFrame + 1 >= frame_) ? seen.frames + 1 : 0;
  seen.w = w;
  seen.h = h;
  seen.lastFrame = frame_;
  if ((std::abs(w - img.width) <= 2 && std::abs(h - img.height) <= 2) || seen.frames < 3) w = h = 0;
  w = std::clamp(w, 0, 4096);
  h = std::clamp(h, 0, 4096);
  TextureKey key{sprite.serial(), w, h};
  lastKey_ = key;
  auto it = sprites_.find(key);
  if (it != sprites_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  const int64_t pixels = w > 0 ? int64_t{w} * h : int64_t{img.width} * img.height;
  if (pixels < kPrepareAheadPixels) {
    detail::WorkTimer timer("texture", sprite.path);
    Prepared now;
    now.surface = PrepareSurface(img, w, h, textureFormat_, now.opaque);
    return now.surface ? Upload(key, now) : nullptr;
  }
  auto& job = preparing_[key];
  if (!job) {
    job = std::make_shared<Prepared>();
    job->path = sprite.path;
    detail::RunInBackground([job, pixels = sprite.SharedPixels(), w, h, format = textureFormat_] {
      job->surface = PrepareSurface(*pixels, w, h, format, job->opaque);
      job->done.store(true, std::memory_order_release);
    });
  }
  if (job->done.load(std::memory_order_acquire) && !job->surface) {
    preparing_.erase(key);
    return nullptr;
  }
  if (job->lastUsed != frame_) uploads_.push_back(key);
  job->lastUsed = frame_;
  // Meanwhile a scaled picture is drawn from its own-size texture when there is one; a new
  // picture stays out of the frame for the frame or two it takes.
  if (w > 0) {
    auto own = sprites_.find(TextureKey{sprite.serial(), 0, 0});
    if (own != sprites_.end()) {
      own->second.lastUsed = frame_;
      standIn_ = true;
      return &own->second;
    }
  }
  return nullptr;
}

const SdlRenderer::CachedTexture* SdlRenderer::PictureFor(const Component* source,
                                                          const Sprite& sprite, int w, int h) {
  const CachedTexture* ct = TextureFor(sprite, w, h);
  if (!source) return ct;
  if (ct && !standIn_) {
    shown_[source] = {lastKey_, frame_};
    return ct;
  }
  if (ct) return ct;
  // A picture that replaces another (a theme step's background) keeps the old one on screen
  // until it is ready, rather than leaving a hole.
  auto was = shown_.find(source);
  if (was == shown_.end()) return nullptr;
  auto old = sprites_.find(was->second.key);
  if (old == sprites_.end()) return nullptr;
  old->second.lastUsed = frame_;
  standIn_ = true;
  return &old->second;
}

void SdlRenderer::AdvanceUploads() {
  int64_t budget = kUploadBytesPerFrame;
  // Front to back: a loading screen's picture comes before the stage it hides.
  for (auto k = uploads_.rbegin(); k != uploads_.rend() && budget > 0; ++k) {
    auto it = preparing_.find(*k);
    if (it == preparing_.end()) continue;
    Prepared& p = *it->second;
    if (!p.done.load(std::memory_order_acquire) || !p.surface) continue;
    SDL_Surface* surface = p.surface;
    // The timer reports after `p` may have been erased below: it keeps its own name.
    const std::string name = p.path;
    detail::WorkTimer timer("texture", name);
    if (!p.texture) {
      // Making a texture touches all its pages: one a frame, and no copying in that frame.
      if (budget < kUploadBytesPerFrame) break;
      p.texture = MakeTexture(p);
      if (!p.texture) {
        preparing_.erase(it);
        continue;
      }
      break;
    }
    const int64_t rows =
        std::min<int64_t>(surface->h - p.rows, std::max<int64_t>(1, budget / surface->pitch));
    SDL_Rect band{0, p.rows, surface->w, static_cast<int>(rows)};
    SDL_UpdateTexture(
        p.texture, &band,
        static_cast<const uint8_t*>(surface->pixels) + int64_t{p.rows} * surface->pitch,
        surface->pitch);
    p.rows += static_cast<int>(rows);
    budget -= rows * surface->pitch;
    if (p.rows >= surface->h) {
      sprites_[*k] = CachedTexture{p.texture, surface->w, surface->h, frame_, p.opaque};
      p.texture = nullptr;
      preparing_.erase(it);
    }
  }
  uploads_.clear();
}

void SdlRenderer::Forget(Prepared& p) {
  if (p.texture) SDL_DestroyTexture(p.texture);
  p.texture = nullptr;
}

SDL_Texture* SdlRenderer::MakeTexture(const Prepared& prepared) {
  SDL_Surface* surface = prepared.surface;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, surface->format->format, SDL_TEXTUREACCESS_STATIC,
                                       surface->w, surface->h);
  if (tex) SDL_SetTextureBlendMode(tex, prepared.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return tex;
}

const SdlRenderer::CachedTexture* SdlRenderer::Upload(const TextureKey& key,
                                                      const Prepared& prepared) {
  SDL_Surface* surface = prepared.surface;
  SDL_Texture* tex = MakeTexture(prepared);
  if (!tex) return nullptr;
  if (SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  return &(sprites_[key] = CachedTexture{tex, surface->w, surface->h, frame_, prepared.opaque});
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const SDL_FRect& dst, double angle, Color color,
                             bool flipX, bool flipY, float fill, int fillMethod,
                             const SDL_FPoint* center, const Component* source) {
  if (color.a <= 0 || fill <= 0 || dst.w < 0.5f || dst.h < 0.5f) return;
  const CachedTexture* ct = PictureFor(source, sprite, static_cast<int>(std::lround(dst.w)),
                                       static_cast<int>(std::lround(dst.h)));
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
    SDL_Rect o{static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)), src.w,
               src.h};
    if (std::abs(out.w - src.w) > 2 || std::abs(out.h - src.h) > 2) {
      SDL_RenderCopyF(renderer_, tex, &src, &out);
    } else {
      SDL_RenderCopy(renderer_, tex, &src, &o);
    }
    return;
  }
  if (DrawTurned(sprite, *ct, src, out, angle, center, flip, color, source)) return;
  SDL_RenderCopyExF(renderer_, tex, &src, &out, angle, center, static_cast<SDL_RendererFlip>(flip));
}

namespace {
/// The box the rectangle covers once turned `angle` degrees clockwise about `center` (from
/// its top-left), grown by `margin` pixels, in whole pixels.
SDL_Rect TurnedBox(const SDL_FRect& r, double angle, SDL_FPoint center, int margin) {
  const double rad = angle * 3.14159265358979323846 / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const double px = r.x + center.x, py = r.y + center.y;
  double x0 = px, x1 = px, y0 = py, y1 = py;
  for (const auto& [x, y] :
       {std::pair{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}}) {
    const double dx = x - px, dy = y - py;
    const double tx = px + dx * c - dy * s, ty = py + dx * s + dy * c;
    x0 = std::min(x0, tx);
    x1 = std::max(x1, tx);
    y0 = std::min(y0, ty);
    y1 = std::max(y1, ty);
  }
  const int left = static_cast<int>(std::floor(x0)) - margin;
  const int top = static_cast<int>(std::floor(y0)) - margin;
  return {left, top, static_cast<int>(std::ceil(x1)) + margin - left,
          static_cast<int>(std::ceil(y1)) + margin - top};
}
/// What turning `src` (of a texture `textureW` x `textureH` made from `img`), drawn at `out`
/// turned `angle` degrees clockwise about `pivot` and flipped, puts in `box`: the picture
/// sampled between its pixels, transparent outside it. Stepped along each row rather than
/// turned per pixel: a tall beam takes a couple of milliseconds at 1080 x 1920.
struct TurnJob {
  SDL_Rect src, box;
  SDL_FRect out;
  SDL_FPoint pivot;
  double angle;
  int flip, textureW, textureH;
};
SDL_Surface* TurnSurface(const ImageData& img, const TurnJob& j, Uint32 format) {
  // Made straight in the renderer's usual format (bytes B, G, R, A) when it is that one.
  const bool bgra = format == SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* turned = SDL_CreateRGBSurfaceWithFormat(
      0, j.box.w, j.box.h, 32, bgra ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888);
  if (!turned) return nullptr;
  const int order[2][4] = {{0, 1, 2, 3}, {2, 1, 0, 3}};
  const int* channel = order[bgra ? 1 : 0];
  const double rad = j.angle * 3.14159265358979323846 / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const double px = j.out.x + j.pivot.x, py = j.out.y + j.pivot.y;
  // Where each pixel of the box falls in the drawn rectangle, (0, 0) to (1, 1).
  const double uX = c / j.out.w, vX = -s / j.out.h;  // one pixel right
  // The rectangle in the picture's own pixels.
  const double kx = static_cast<double>(img.width) / j.textureW;
  const double ky = static_cast<double>(img.height) / j.textureH;
  const double x0 = j.src.x * kx, y0 = j.src.y * ky, sw = j.src.w * kx, sh = j.src.h * ky;
  const int lastX = std::clamp(static_cast<int>(std::ceil(x0 + sw)) - 1, 0, img.width - 1);
  const int lastY = std::clamp(static_cast<int>(std::ceil(y0 + sh)) - 1, 0, img.height - 1);
  const int firstX = std::min(static_cast<int>(x0), lastX);
  const int firstY = std::min(static_cast<int>(y0), lastY);
  const bool flipX = j.flip & SDL_FLIP_HORIZONTAL, flipY = j.flip & SDL_FLIP_VERTICAL;
  const uint8_t* rgba = img.rgba.data();
  for (int by = 0; by < j.box.h; ++by) {
    auto* o = static_cast<uint8_t*>(turned->pixels) + static_cast<size_t>(by) * turned->pitch;
    const double dx = j.box.x + 0.5 - px, dy = j.box.y + by + 0.5 - py;
    const double u0 = (dx * c + dy * s + j.pivot.x) / j.out.w;
    const double v0 = (-dx * s + dy * c + j.pivot.y) / j.out.h;
    // The stretch of the row the rectangle crosses (a pixel either side for rounding); the
    // rest is transparent.
    double lo = 0, hi = j.box.w;
    for (const auto& [at, step] : {std::pair{u0, uX}, std::pair{v0, vX}}) {
      if (step == 0) {
        if (!(at >= 0 && at < 1)) hi = -1;
        continue;
      }
      double a = -at / step, b = (1 - at) / step;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    }
    const int start = hi < lo ? 0 : std::clamp(static_cast<int>(std::floor(lo)) - 1, 0, j.box.w);
    const int end = hi < lo ? 0 : std::clamp(static_cast<int>(std::ceil(hi)) + 1, start, j.box.w);
    std::memset(o, 0, static_cast<size_t>(start) * 4);
    std::memset(o + static_cast<size_t>(end) * 4, 0, static_cast<size_t>(j.box.w - end) * 4);
    o += static_cast<size_t>(start) * 4;
    double u = u0 + start * uX, v = v0 + start * vX;
    for (int bx = start; bx < end; ++bx, o += 4, u += uX, v += vX) {
      if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) {
        std::memset(o, 0, 4);
        continue;
      }
      const double sx =
          std::clamp(x0 + (flipX ? 1 - u : u) * sw - 0.5, double(firstX), double(lastX));
      const double sy =
          std::clamp(y0 + (flipY ? 1 - v : v) * sh - 0.5, double(firstY), double(lastY));
      const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
      const int ix1 = std::min(ix + 1, lastX), iy1 = std::min(iy + 1, lastY);
      const int fx = static_cast<int>((sx - ix) * 256), fy = static_cast<int>((sy - iy) * 256);
      const uint8_t* a = rgba + (static_cast<size_t>(iy) * img.width + ix) * 4;
      const uint8_t* b = rgba + (static_cast<size_t>(iy) * img.width + ix1) * 4;
      const uint8_t* d = rgba + (static_cast<size_t>(iy1) * img.width + ix) * 4;
      const uint8_t* e = rgba + (static_cast<size_t>(iy1) * img.width + ix1) * 4;
      for (int k = 0; k < 4; ++k) {
        const int top = a[k] * (256 - fx) + b[k] * fx;
        const int bottom = d[k] * (256 - fx) + e[k] * fx;
        o[channel[k]] = static_cast<uint8_t>((top * (256 - fy) + bottom * fy + (1 << 15)) >> 16);
      }
    }
  }
  if (bgra) return turned;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(turned, format, 0);
  SDL_FreeSurface(turned);
  return converted;
}

}  // namespace

bool SdlRenderer::DrawTurned(const Sprite& sprite, const CachedTexture& ct, const SDL_Rect& src,
                             const SDL_FRect& out, double angle, const SDL_FPoint* center, int flip,
                             Color color, const Component* source) {
  const SDL_FPoint pivot = center ? *center : SDL_FPoint{out.w / 2, out.h / 2};
  const TurnKey key{sprite.serial(),
                    ct.w,
                    ct.h,
                    src.x,
                    src.y,
                    src.w,
                    src.h,
                    static_cast<int>(std::lround(out.w)),
                    static_cast<int>(std::lround(out.h)),
                    static_cast<int>(std::lround(pivot.x)),
                    static_cast<int>(std::lround(pivot.y)),
                    static_cast<float>(angle),
                    flip};
  // A turn that changed since the last frame (a spin, a swing) is drawn directly, as a new
  // texture per frame would cost more than it saves; a new one is made at once, so that a
  // picture turned for good costs one frame's turning, not one per frame.
  bool moving = false;
  if (source) {
    LastTurn& last = lastTurn_[source];
    moving = last.frame + 1 == frame_ && !(last.key == key);
    last = {key, frame_};
  }
  auto found = turned_.find(key);
  if (found == turned_.end() && moving) return false;
  Turned& t = found != turned_.end() ? found->second : turned_[key];
  t.lastUsed = frame_;
  const SDL_Rect box = TurnedBox(out, angle, pivot, kTurnMargin);
  if (!t.texture) {
    // Small ones turn quickly enough as they are drawn (a hold's tail, which also changes
    // length as it is played).
    if (int64_t{box.w} * box.h < kTurnMinPixels || box.w > 4096 || box.h > 4096 ||
        !sprite.PixelsReady())
      return false;
    detail::WorkTimer timer("turned texture", sprite.path);
    SDL_Surface* surface = TurnSurface(
        sprite.Pixels(), {src, box, out, pivot, angle, flip, ct.w, ct.h}, textureFormat_);
    if (!surface) return false;
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
    if (made) SDL_UpdateTexture(made, nullptr, surface->pixels, surface->pitch);
    SDL_FreeSurface(surface);
    if (!made) return false;
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    t.texture = made;
    t.w = box.w;
    t.h = box.h;
  }
  SDL_SetTextureColorMod(t.texture, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(t.texture, Byte(color.a));
  const SDL_Rect at{box.x, box.y, t.w, t.h};
  SDL_RenderCopy(renderer_, t.texture, nullptr, &at);
  return true;
}

void SdlRenderer::FillRect(const SDL_FRect& dst, Color color) {
  if (color.a <= 0) return;  // invisible hit areas of buttons
  if (Byte(color.a) == 255) {
    // An opaque fill needs no blending: over ten times faster in software.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), 255);
    SDL_RenderFillRectF(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  if (dst.w * dst.h >= kTiledFillPixels && TiledFill(dst, color)) return;
  SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderFillRectF(renderer_, &dst);
}

// A large see-through fill (a dialog's dimming) as copies of a strip of its colour with the
// alpha applied to the whole copy: software blending has a fast path for that and none for a
// blended fill, which costs three times as much.
bool SdlRenderer::TiledFill(const SDL_FRect& dst, Color color) {
  if (textureFormat_ != SDL_PIXELFORMAT_ARGB8888) return false;
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  SDL_Rect want{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  SDL_Rect bounds{0, 0, view.w, view.h}, area{};
  if (!SDL_IntersectRect(&want, &bounds, &area)) return true;  // nothing of it shows
  const uint32_t rgb = Pack(color) >> 8;
  Strip& strip = strips_[rgb];
  if (!strip.texture || strip.w < area.w) {
    if (strip.texture) SDL_DestroyTexture(strip.texture);
    strip.w = view.w;
    strip.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                                      strip.w, kStripRows);
    if (!strip.texture) {
      strips_.erase(rgb);
      return false;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(strip.w) * kStripRows, rgb);
    SDL_UpdateTexture(strip.texture, nullptr, pixels.data(), strip.w * 4);
    SDL_SetTextureBlendMode(strip.texture, SDL_BLENDMODE_BLEND);
  }
  strip.lastUsed = frame_;
  SDL_SetTextureAlphaMod(strip.texture, Byte(color.a));
  for (int y = area.y; y < area.y + area.h; y += kStripRows) {
    const int rows = std::min(kStripRows, area.y + area.h - y);
    SDL_Rect src{0, 0, area.w, rows}, out{area.x, y, area.w, rows};
    SDL_RenderCopy(renderer_, strip.texture, &src, &out);
  }
  return true;
}

TTF_Font* SdlRenderer::Font(int size, bool bold) {
  auto key = std::make_pair(size, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& file = bold ? boldFont_ : regularFont_;
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
  fonts_[key] = font;
  return font;
}

const SdlRenderer::CachedText* SdlRenderer::TextFor(const void* owner, std::string_view text,
                                                    int size, bool bold, Color color, int wrap) {
  if (text.empty() || color.a <= 0) return nullptr;
  size = std::clamp(size, 4, 400);
  uint32_t packed = Pack(color);
  CachedText& ct = texts_[owner];
  if (!ct.texture || ct.text != text || ct.size != size || ct.bold != bold || ct.color != packed ||
      ct.wrap != wrap) {
    detail::WorkTimer timer("text", text);
    if (ct.texture) SDL_DestroyTexture(ct.texture);
    ct = CachedText{};
    TTF_Font* font = Font(size, bold);
    if (!font) return nullptr;
    ct.text.assign(text);
    SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, ct.text.c_str(), c, static_cast<Uint32>(wrap));
    if (!surface) return nullptr;
    ct.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    ct.w = surface->w;
    ct.h = surface->h;
    SDL_FreeSurface(surface);
    if (!ct.texture) return nullptr;
    SDL_SetTextureAlphaMod(ct.texture, Byte(color.a));
    ct.size = size;
    ct.wrap = wrap;
    ct.bold = bold;
    ct.color = packed;
  }
  ct.lastUsed = frame_;
  return &ct;
}

void SdlRenderer::DrawText(const void* owner, std::string_view text, int size, bool bold,
                           Color color, const SDL_FRect& box, int align) {
  // A box that grows (a dialog popping in) must wrap the text again at its new width.
  const CachedText* ct =
      TextFor(owner, text, size, bold, color, static_cast<int>(std::max(1.0f, box.w)));
  if (!ct) return;
  float x = align == 0 ? box.x : (align == 2 ? box.x + box.w - ct->w : box.x + (box.w - ct->w) / 2);
  float y = box.y + (box.h - ct->h) / 2;
  SDL_FRect dst{x, y, static_cast<float>(ct->w), static_cast<float>(ct->h)};
  SDL_RenderCopyF(renderer_, ct->texture, nullptr, &dst);
}

SDL_FRect SdlRenderer::Destination(const DrawItem& item) const {
  SDL_FRect dst = box_.Map(item.screenRect, static_cast<float>(Screen::height()));
  if (item.kind == DrawItem::Kind::Image && item.preserveAspect && item.sprite &&
      item.sprite->pixelHeight > 0) {
    float aspect = static_cast<float>(item.sprite->pixelWidth) / item.sprite->pixelHeight;
    float w = std::min(dst.w, dst.h * aspect), h = w / aspect;
    dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
  }
  return dst;
}

bool SdlRenderer::Covers(const DrawItem& item, const SDL_Rect& area) {
  if (item.kind == DrawItem::Kind::Text || !item.sprite || item.rotation != 0 || item.color.a < 1)
    return false;
  if (item.kind == DrawItem::Kind::Image && (item.preserveAspect || item.fillAmount < 1))
    return false;
  SDL_FRect dst = Destination(item);
  if (dst.x > area.x + 0.5f || dst.y > area.y + 0.5f || dst.x + dst.w < area.x + area.w - 0.5f ||
      dst.y + dst.h < area.y + area.h - 0.5f)
    return false;
  const CachedTexture* ct =
      PictureFor(item.source, *item.sprite, static_cast<int>(std::lround(dst.w)),
                 static_cast<int>(std::lround(dst.h)));
  return ct && ct->opaque;
}

void SdlRenderer::KeepComing(const DrawItem& item) {
  SDL_FRect dst = Destination(item);
  if (item.kind == DrawItem::Kind::Text) {
    TextFor(item.source, item.text, static_cast<int>(std::lround(item.pixelFontSize * box_.scale)),
            item.bold, item.color, static_cast<int>(std::max(1.0f, dst.w)));
  } else if (item.sprite && dst.w >= 0.5f && dst.h >= 0.5f) {
    TextureFor(*item.sprite, static_cast<int>(std::lround(dst.w)),
               static_cast<int>(std::lround(dst.h)));
  }
}

void SdlRenderer::DrawOne(const DrawItem& item, float dx, float dy) {
  SDL_FRect dst = Destination(item);
  dst.x += dx;
  dst.y += dy;
  switch (item.kind) {
    case DrawItem::Kind::Sprite:
    case DrawItem::Kind::Image: {
      if (!item.sprite) {
        FillRect(dst, item.color);
        break;
      }
      // Turn about the item's pivot (SDL measures from the top-left, y down).
      SDL_FPoint center{item.pivot.x * dst.w, (1 - item.pivot.y) * dst.h};
      DrawSprite(*item.sprite, dst, -item.rotation, item.color, item.flipX, item.flipY,
                 item.kind == DrawItem::Kind::Image && item.imageType == Image::Type::Filled
                     ? item.fillAmount
                     : 1,
                 item.fillMethod == Image::FillMethod::Horizontal ? 0 : 1, &center, item.source);
      break;
    }
    case DrawItem::Kind::Text:
      DrawText(
          item.source, item.text, static_cast<int>(std::lround(item.pixelFontSize * box_.scale)),
          item.bold, item.color, dst,
          item.alignment == Text::Align::Left ? 0 : (item.alignment == Text::Align::Right ? 2 : 1));
      break;
  }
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

namespace {
// Drops the entries for which `stale` holds, letting `release` free each first.
template <class Map, class Stale, class Release>
void DropStale(Map& map, Stale stale, Release release) {
  for (auto it = map.begin(); it != map.end();) {
    if (stale(*it)) {
      release(it->second);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}
}  // namespace

void SdlRenderer::Evict() {
  auto unusedFor = [&](uint64_t frames) {
    return [this, frames](auto& p) { return frame_ - LastUsed(p.second) > frames; };
  };
  auto destroy = [](auto& entry) { SDL_DestroyTexture(entry.texture); };
  DropStale(texts_, unusedFor(kEvictAfterFrames), destroy);
  DropStale(strips_, unusedFor(kEvictAfterFrames), destroy);
  DropStale(turned_, unusedFor(kEvictAfterFrames / 3), [](Turned& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  });
  std::erase_if(lastTurn_, [&](auto& p) { return frame_ - p.second.frame > 1; });
  DropStale(preparing_, unusedFor(kEvictAfterFrames), [this](auto& p) { Forget(*p); });
  DropStale(
      sprites_,
      [this](auto& p) {
        const bool scaled = std::get<1>(p.first) != 0;
        return frame_ - p.second.lastUsed > (scaled ? kEvictAfterFrames / 3 : kEvictAfterFrames);
      },
      destroy);
  std::erase_if(sizes_, [&](auto& p) { return frame_ - p.second.lastFrame > kEvictAfterFrames; });
  std::erase_if(shown_, [&](auto& p) { return frame_ - p.second.frame > kEvictAfterFrames; });
}

}  // namespace eng::sdl

namespace eng::sdl {

size_t SdlRenderer::DrawLayer(const std::vector<DrawItem>& items, size_t first,
                              const SDL_Rect& inside) {
  // A new cover (another stage, a loading screen) starts the count again.
  if (!seen_.empty() && seen_[0].source != items[first].source) {
    seen_.clear();
    still_.clear();
    layerCount_ = 0;
  }
  size_t settled = 0, tracked = 0;
  for (size_t i = first; i < items.size() && tracked < kLayerItems; ++i, ++tracked) {
    const DrawItem& item = items[i];
    if (item.kind == DrawItem::Kind::Text) break;  // texts stay on top, made as they change
    SDL_FRect d = Destination(item);
    LayerItem now{item.source,
                  item.sprite ? item.sprite->serial() : 0,
                  static_cast<int>(std::lround(d.x)),
                  static_cast<int>(std::lround(d.y)),
                  static_cast<int>(std::lround(d.w)),
                  static_cast<int>(std::lround(d.h)),
                  Pack(item.color),
                  item.rotation,
                  item.kind == DrawItem::Kind::Image && item.imageType == Image::Type::Filled
                      ? item.fillAmount
                      : 1,
                  item.flipX,
                  item.flipY};
    if (tracked < seen_.size() && seen_[tracked] == now) {
      still_[tracked] = std::min(still_[tracked] + 1, kSettleFrames);
    } else {
      seen_.resize(tracked + 1);
      still_.resize(tracked + 1);
      seen_[tracked] = now;
      still_[tracked] = 0;
      if (tracked < layerCount_) layerCount_ = 0;  // a theme step: the layer is stale
    }
    if (settled == tracked && still_[tracked] >= kSettleFrames) ++settled;
  }
  seen_.resize(tracked);
  still_.resize(tracked);
  if (layerCount_ > settled) layerCount_ = 0;
  if (settled >= 2 && settled > layerCount_ && LayerReady(items, first, settled)) {
    if (!layer_ || layerW_ != inside.w || layerH_ != inside.h) {
      if (layer_) SDL_DestroyTexture(layer_);
      layer_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, inside.w,
                                 inside.h);
      layerW_ = inside.w;
      layerH_ = inside.h;
      if (!layer_) return first;
      SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) return first;
    for (size_t i = first; i < first + settled; ++i)
      DrawOne(items[i], -static_cast<float>(inside.x), -static_cast<float>(inside.y));
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &inside);
    layerCount_ = settled;
  }
  if (layerCount_ == 0) return first;  // one picture alone gains nothing from a layer
  SDL_RenderCopy(renderer_, layer_, nullptr, &inside);
  return first + layerCount_;
}

// Composed only from final textures: a picture still on its way would be missing from the
// layer for as long as the layer lasts.
bool SdlRenderer::LayerReady(const std::vector<DrawItem>& items, size_t first, size_t count) {
  for (size_t i = first; i < first + count; ++i) {
    const DrawItem& item = items[i];
    if (!item.sprite) continue;
    SDL_FRect d = Destination(item);
    if (!TextureFor(*item.sprite, static_cast<int>(std::lround(d.w)),
                    static_cast<int>(std::lround(d.h))) ||
        standIn_)
      return false;
  }
  return true;
}

void SdlRenderer::Draw() {
  ++frame_;
  list_.Build();
  Color clear = list_.clearColor();
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  box_ = ComputeLetterbox(outW, outH, Screen::width(), Screen::height());
  SDL_Rect inside{static_cast<int>(box_.offsetX), static_cast<int>(box_.offsetY),
                  static_cast<int>(std::lround(Screen::width() * box_.scale)),
                  static_cast<int>(std::lround(Screen::height() * box_.scale))};
  const std::vector<DrawItem>& items = list_.items();
  // Whatever lies under an opaque picture that fills the screen (a battle's background, or a
  // loading screen over the battle) is not drawn, nor is the clear under it; it only keeps
  // its textures coming, so that it is ready when it shows.
  size_t first = items.size();
  for (size_t i = items.size(); i-- > 0;)
    if (Covers(items[i], inside)) {
      first = i;
      break;
    }
  const bool covered = first < items.size();
  if (covered) {
    ClearBars(inside);
    for (size_t i = 0; i < first; ++i) KeepComing(items[i]);
  } else {
    first = 0;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the bars
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderFillRect(renderer_, &inside);
  }
  SDL_RenderSetClipRect(renderer_, &inside);
  if (covered) first = DrawLayer(items, first, inside);
  for (size_t i = first; i < items.size(); ++i) DrawOne(items[i]);
  SDL_RenderSetClipRect(renderer_, nullptr);
  AdvanceUploads();
  Evict();
}

}  // namespace eng::sdl
