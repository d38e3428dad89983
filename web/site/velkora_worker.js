// SPDX-License-Identifier: MIT
// Draws the long pictures away from the page, so that the page stays responsive and can stop one by
// ending this worker. Each request carries the whole flow (workfile bytes) and the sizes; the palette comes
// only when it is not the one this worker last received. The worker keeps nothing else between requests,
// and the sizes only to spare the core a new plot buffer for every frame of a drag.
'use strict';
importScripts('velkora.js');

let M = null;
let current = 0;
let size = '';  // the plot and device sizes the core holds, as 'w,h,horzRes,vertRes'

function pixels(w, h) {
  return M.HEAPU8.slice(M._vk_pixels(), M._vk_pixels() + w * h * 4).buffer;
}

function put(bytes, into) {
  const p = into(bytes.length);
  M.HEAPU8.set(bytes, p);
  return bytes.length;
}

VelkoraModule().then((module) => {
  M = module;
  postMessage({ type: 'ready' });
}).catch((e) => postMessage({ type: 'error', message: String(e) }));

onmessage = (event) => {
  const r = event.data;
  if (r.type !== 'go' || !M) return;
  try {
    draw(r);
  } catch (e) {
    // A trap or an out-of-memory abort leaves this core unusable: the page starts a new worker.
    postMessage({ type: 'failed', id: r.id, message: String(e && e.message ? e.message : e) });
  }
};

function draw(r) {
  current = r.id;
  const t0 = performance.now();
  const key = [r.width, r.height, r.horzRes, r.vertRes].join();
  if (key !== size) {
    size = '';
    if (!M._vk_resize(r.width, r.height, r.horzRes, r.vertRes)) {
      postMessage({ type: 'done', id: r.id, code: 3, message: M.UTF8ToString(M._vk_message()) });
      return;
    }
    size = key;
  }
  const opened = M._vk_open(put(new Uint8Array(r.flow), M._vk_input));
  if (opened > 1) {
    postMessage({ type: 'done', id: r.id, code: 3, message: M.UTF8ToString(M._vk_message()) });
    return;
  }
  if (r.palette) M._vk_load_palette(put(new Uint8Array(r.palette), M._vk_input));
  M.onProgress = r.progress
    ? () => postMessage({ type: 'progress', id: current, pixels: pixels(r.width, r.height) })
    : null;
  const code = M._vk_go(r.picture, r.progress ? 1 : 0);
  const ms = performance.now() - t0;
  const px = pixels(r.width, r.height);
  postMessage({
    type: 'done', id: r.id, code, ms, pixels: px,
    message: M.UTF8ToString(M._vk_message()),
    scale: M._vk_scale_valid() ? [M._vk_scale_low(), M._vk_scale_high()] : null,
  }, [px]);
}
