// SPDX-License-Identifier: MIT
// Draws the long pictures away from the page, so that the page stays responsive and can stop one by
// ending this worker. Each request carries the whole flow (workfile bytes) and the sizes; the palette comes
// only when it is not the one this worker last received, and a frame buffer the page has shown comes back
// to be filled again. Between requests the worker keeps only the palette, the sizes (so that a drag's
// frames do not each make a new plot buffer) and those returned buffers: a fresh multi-megabyte buffer
// for every frame cost more than drawing some pictures.
'use strict';
importScripts('velkora.js');

let M = null;
let current = 0;
let size = '';  // the plot and device sizes the core holds, as 'w,h,horzRes,vertRes'
const spare = [];  // frame buffers the page gave back

// The plot's pixels in a buffer of their own, to be transferred to the page.
function pixels(w, h) {
  const n = w * h * 4;
  let buffer = null;
  while (spare.length && !buffer) {
    const b = spare.pop();
    if (b.byteLength === n) buffer = b;
  }
  if (!buffer) buffer = new ArrayBuffer(n);
  new Uint8Array(buffer).set(M.HEAPU8.subarray(M._vk_pixels(), M._vk_pixels() + n));
  return buffer;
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
  if (r.spare && spare.length < 2) spare.push(r.spare);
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
  // The palette first: the page sends it once, so it must be taken even when this request is refused.
  if (r.palette) M._vk_load_palette(put(new Uint8Array(r.palette), M._vk_input));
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
  M.onProgress = r.progress
    ? () => {
      const px = pixels(r.width, r.height);
      postMessage({ type: 'progress', id: current, pixels: px }, [px]);
    }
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
