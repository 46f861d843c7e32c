// Linked into the game (--js-library): the page's own answers to what SDL asks the browser.
mergeInto(LibraryManager.library, {
  // The canvas is drawn at the device's pixel size, but the game's portrait screen inside it is
  // never drawn wider than 1080 pixels: a phone of three pixels to the point would otherwise
  // fill more pixels than the pictures have, at the cost of every frame. SDL asks again on
  // each resize (rotation, the browser's bars coming or going), so the cap follows.
  emscripten_get_device_pixel_ratio__proxy: 'sync',
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    var canvas = Module.canvas;
    if (!canvas || typeof canvas.getBoundingClientRect !== 'function') return ratio;
    var r = canvas.getBoundingClientRect();
    // The game's screen: 9:16, letterboxed into the canvas.
    var shown = Math.min(r.width, r.height * 9 / 16);
    if (shown > 0) ratio = Math.min(ratio, 1080 / shown);
    return ratio;
  }
});
