#include "app/desktop.h"

#include <cstdio>

#include "sdk/link_opener_standin.h"
#include "sdk/reachability_probe.h"

#ifdef TUGBEAT_HAVE_SDL
#include "engine/sdl/sdl_backend.h"
#endif

namespace tugbeat::app {

#ifdef TUGBEAT_HAVE_SDL
bool HaveDesktop() { return true; }

int RunDesktop(Host& host) {
  eng::sdl::DesktopConfig config;
  const Options& o = host.options();
  if (!o.window.empty()) {
    int w = 0, h = 0;
    if (std::sscanf(o.window.c_str(), "%dx%d", &w, &h) != 2 || w < 100 || h < 100) {
      std::fprintf(stderr, "tugbeat: --window takes WIDTHxHEIGHT, e.g. 540x960, not '%s'\n",
                   o.window.c_str());
      return 2;
    }
    config.width = w;
    config.height = h;
  }
  config.frames = o.frames;
  config.screenshot = o.screenshot;
  config.stats = o.stats;
  config.trace = o.trace;
#ifdef __EMSCRIPTEN__
  // In the browser the canvas is drawn with WebGL at the device's pixel size; SDL's software
  // renderer would fill only the canvas's CSS size of it.
  config.gpu = true;
#else
  config.gpu = o.renderer == "gpu";
#endif
  // A player at a desktop gets the store and privacy pages in the system's browser.
  links::LinkOpenerStandIn::Current().useSystemOpener = true;
  // The no-network overlay follows whether the content server can really be reached.
  std::string probeHost;
  int probePort = 0;
  if (!sdk::ReachabilityProbe::HostOf(o.contentUrl, probeHost, probePort)) probeHost.clear();
#ifdef __EMSCRIPTEN__
  // The browser's loop runs after this returns (and this frame is gone).
  new sdk::ReachabilityProbe(probeHost, probePort);
#else
  sdk::ReachabilityProbe probe(probeHost, probePort);
#endif
  return eng::sdl::RunDesktop(host.runtime(), config);
}
#else
bool HaveDesktop() { return false; }
int RunDesktop(Host&) {
  std::fprintf(stderr, "tugbeat: this build has no desktop backend; use --headless\n");
  return 2;
}
#endif

}  // namespace tugbeat::app
