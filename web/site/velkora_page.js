// SPDX-License-Identifier: MIT
// The page around the core: it turns pointer, key and button events into calls of the core's entry
// points and shows the plot's pixels in a canvas. Every picture, tool, file format and number is the
// core's; this script only moves bytes, keeps the undo history and draws the texts with the canvas's fonts.
'use strict';

const PictureNames = { trajectory: 1, phi: 2, psi: 3, bands: 4, pressure: 5, vectors: 6 };
const PictureOfNumber = Object.fromEntries(Object.entries(PictureNames).map(([k, v]) => [v, k]));
const ToolNumbers = { insert: 1, move: 2, delete: 3, particle: 4, square: 5, circulation: 6, graph: 7 };
const StartSample = 'Rankine.xyb';

const $ = (id) => document.getElementById(id);
const plot = $('plot');
const plotCtx = plot.getContext('2d');
const scaleCanvas = $('scale');

const app = {
  M: null,             // the page's own core: the flow being edited, its view and the plot's pixels
  width: 600, height: 400, horzRes: 0, vertRes: 0, fixedSize: false,
  paletteBytes: null, paletteName: '',
  shown: 0,            // the picture the plot shows (0: none, axes and symbols only)
  worker: null, workerReady: null, busy: false, pending: null, requestId: 0,
  undo: [], redo: [],
  openedBounds: null,
  lastGo: null,        // {code, ms, picture} of the last picture the worker finished
};
window.velkora = app;

// ------------------------------------------------------------------ messages
function say(text, isError) {
  const m = $('message');
  m.textContent = text || '';
  m.className = isError ? 'error' : '';
  app.lastMessage = { text: text || '', error: !!isError };
}

// Any call into the page's core goes through here: a WebAssembly trap or an out-of-memory abort is
// reported, and the core is started again with the flow as it was before the call.
function core(fn) {
  try {
    return fn(app.M);
  } catch (e) {
    const before = app.undo.length ? app.undo[app.undo.length - 1] : null;
    say('The engine stopped (' + (e && e.message ? e.message : e) + '); the flow before it was restored.', true);
    restartCore(before);
    return undefined;
  }
}

async function restartCore(bytes) {
  app.M = await VelkoraModule();
  app.scaleKey = null;
  app.M._vk_resize(app.width, app.height, app.horzRes, app.vertRes);
  loadPaletteBytes(app.paletteBytes, app.paletteName, true);
  if (bytes) openBytes(bytes, { quiet: true });
  repaint();
}

function put(M, bytes) {
  const p = M._vk_input(bytes.length);
  M.HEAPU8.set(bytes, p);
  return bytes.length;
}

// ------------------------------------------------------------------ the plot
function plotPixels() {
  const M = app.M;
  const p = M._vk_pixels();
  return new Uint8ClampedArray(M.HEAPU8.buffer, p, app.width * app.height * 4);
}

function colourOf(ref) {
  return 'rgb(' + (ref & 255) + ',' + ((ref >> 8) & 255) + ',' + ((ref >> 16) & 255) + ')';
}

// Texts the core drew (graph labels, the colour scale's labels) in the canvas's own fonts.
function drawTexts(ctx, texts) {
  for (const t of texts) {
    ctx.save();
    if (t.clip) {
      ctx.beginPath();
      ctx.rect(t.box[0], t.box[1], t.box[2] - t.box[0], t.box[3] - t.box[1]);
      ctx.clip();
    }
    ctx.translate(t.x, t.y);
    if (t.escapement) ctx.rotate(-t.escapement * Math.PI / 1800);
    ctx.font = (t.weight >= 600 ? 'bold ' : '') + Math.max(1, t.height) + 'px ' + t.face + ', Arial, sans-serif';
    ctx.textAlign = ['left', 'center', 'right'][t.h];
    ctx.textBaseline = ['top', 'alphabetic', 'bottom'][t.v];
    if (t.opaque) {
      const w = ctx.measureText(t.text).width;
      const x0 = t.h === 0 ? 0 : t.h === 1 ? -w / 2 : -w;
      const y0 = t.v === 0 ? 0 : t.v === 1 ? -t.height : -t.height;
      ctx.fillStyle = colourOf(t.background);
      ctx.fillRect(x0, y0, w, t.height * 1.2);
    }
    ctx.fillStyle = colourOf(t.color);
    ctx.fillText(t.text, 0, 0);
    ctx.restore();
  }
}

// `frame`, when given, holds the plot's pixels already (a worker's picture), which saves a copy; it goes
// back to the worker with the next request, to be filled again. Otherwise the core's pixels are copied
// into an image kept for the purpose.
function blit(frame) {
  if (!app.M) return;
  let image;
  if (frame) {
    image = new ImageData(new Uint8ClampedArray(frame), app.width, app.height);
  } else {
    if (!app.plotImage || app.plotImage.width !== app.width || app.plotImage.height !== app.height)
      app.plotImage = new ImageData(app.width, app.height);
    image = app.plotImage;
    image.data.set(plotPixels());
  }
  plotCtx.putImageData(image, 0, 0);
  if (frame) app.spareFrame = frame;
  drawTexts(plotCtx, JSON.parse(app.M.UTF8ToString(app.M._vk_texts(0))));
  paintScale();
}

// The colour scale is painted again only when its palette, range or size changed.
function paintScale() {
  const M = app.M;
  const w = scaleCanvas.width, h = scaleCanvas.height;
  const key = [app.paletteName, M._vk_scale_low(), M._vk_scale_high(), w, h].join();
  if (key === app.scaleKey) return;
  app.scaleKey = key;
  const p = M._vk_paint_scale(w, h);
  const sctx = scaleCanvas.getContext('2d');
  sctx.putImageData(new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, p, w * h * 4).slice(), w, h), 0, 0);
  drawTexts(sctx, JSON.parse(M.UTF8ToString(M._vk_texts(1))));
}

// The plot without a picture: background, axes, symbols.
function repaint() {
  app.shown = 0;
  core((M) => M._vk_repaint());
  blit();
  refreshTable();
}

// After a change of the flow or the view: the picture shown is drawn again when Live is on, otherwise
// the plot falls back to axes and symbols, as the desktop's does once its picture no longer fits the flow.
// `row`, when given, is the only record that changed (a drag moves one): its cells alone are written.
function changed(row) {
  // Pointer moves come faster than frames: the table is brought up to date once per frame of the browser.
  app.tableAll = app.tableAll || row === undefined || (app.tableQueued && app.tableRow !== row);
  app.tableRow = row;
  if (!app.tableQueued) {
    app.tableQueued = true;
    requestAnimationFrame(() => {
      app.tableQueued = false;
      if (app.tableAll || !refreshRow(app.tableRow)) refreshTable();
      app.tableAll = false;
    });
  }
  if (app.shown && $('live').checked) requestPicture(app.shown, false);
  else repaint();
}

// ------------------------------------------------------------------ the worker
function startWorker() {
  if (app.worker) app.worker.terminate();
  const w = new Worker('velkora_worker.js');
  app.worker = w;
  app.workerPalette = null;
  app.busy = false;
  app.workerReady = new Promise((resolve) => {
    w.onmessage = (e) => {
      if (e.data.type === 'ready') resolve();
      else onWorkerMessage(e.data);
    };
  });
  w.onerror = (e) => {
    e.preventDefault();
    say('The picture stopped: ' + (e.message || 'the engine failed') + '. The page goes on.', true);
    setBusy(false);
    startWorker();
  };
}

function setBusy(on) {
  app.busy = on;
  $('stop').disabled = !on;
  document.body.classList.toggle('busy', on);
}

// One picture at a time; while one is drawn a newer request waits and replaces any older waiting one,
// so frames never queue behind a drag.
function requestPicture(picture, progress) {
  if (!app.paletteBytes) return;
  const flow = core((M) => {
    const n = M._vk_encode();
    return M.HEAPU8.slice(M._vk_output(), M._vk_output() + n);
  });
  if (!flow) return;
  const r = {
    type: 'go', id: ++app.requestId, picture, progress, flow: flow.buffer,
    width: app.width, height: app.height, horzRes: app.horzRes, vertRes: app.vertRes,
  };
  if (app.busy) {
    app.pending = r;
    return;
  }
  send(r);
}

// The palette goes along only when the worker does not hold it yet: a drag sends just the flow.
function send(r) {
  requested.set(r.id, r.picture);
  setBusy(true);
  app.sentAt = performance.now();
  // A worker replaced before it was ready never receives this request; whoever replaced it ended the wait.
  const worker = app.worker;
  if (app.workerPalette !== app.paletteBytes) {
    r.palette = app.paletteBytes.slice().buffer;
    app.workerPalette = app.paletteBytes;
  }
  const transfer = [r.flow];
  if (r.palette) transfer.push(r.palette);
  if (app.spareFrame) {
    r.spare = app.spareFrame;
    app.spareFrame = null;
    transfer.push(r.spare);
  }
  app.workerReady.then(() => { if (app.worker === worker) worker.postMessage(r, transfer); });
}

function showWorkerPixels(buffer) {
  if (buffer.byteLength !== app.width * app.height * 4) return false;
  core((M) => M.HEAPU8.set(new Uint8Array(buffer), M._vk_pixels()));
  core((M) => M._vk_clear_texts());
  return true;
}

function onWorkerMessage(d) {
  if (d.id !== app.requestId && d.type === 'progress') return;
  if (d.type === 'progress') {
    if (showWorkerPixels(d.pixels)) blit(d.pixels);
    return;
  }
  if (d.type === 'failed') {
    say('The picture stopped: ' + d.message + '. The page goes on.', true);
    app.pending = null;
    startWorker();
    setBusy(false);
    return;
  }
  if (d.type !== 'done') return;
  const wasPending = app.pending;
  app.pending = null;
  setBusy(false);
  const roundTrip = performance.now() - app.sentAt;
  // The worker starts on the newest waiting frame while this one is shown.
  if (wasPending) send(wasPending);
  if (d.code === 2 || d.code === 3) {
    say(d.message, true);
  } else if (d.pixels) {
    // A finished frame is shown even when a newer one waits: a drag then shows every frame it can.
    if (showWorkerPixels(d.pixels)) {
      if (d.scale) core((M) => M._vk_set_scale(d.scale[0], d.scale[1]));
      app.shown = PictureForRequest(d);
      blit(d.pixels);
      app.lastGo = { code: d.code, ms: d.ms, id: d.id, roundTrip };
      app.frames = (app.frames || 0) + 1;
      $('info').textContent = PictureOfNumber[app.shown] + ' ' + d.ms.toFixed(1) + ' ms';
    }
  }
  if (app.onPictureDone && !app.busy) app.onPictureDone(d);
}

// The picture of the request a result answers.
const requested = new Map();
function PictureForRequest(d) {
  return requested.get(d.id) || Number($('picture').value);
}

function go() {
  const picture = Number($('picture').value);
  say('');
  requestPicture(picture, true);
}

function stop() {
  if (!app.busy) return;
  app.pending = null;
  startWorker();
  setBusy(false);
  // What was drawn so far stays, finished with the axes and symbols as a stopped picture leaves it.
  say('Stopped.');
}

// ------------------------------------------------------------------ files
function openBytes(bytes, opts = {}) {
  const code = core((M) => M._vk_open(put(M, bytes)));
  if (code === undefined) return false;
  if (code >= 2) {
    say((opts.what ? opts.what + ': ' : '') + (app.M.UTF8ToString(app.M._vk_message()) || 'cannot read the flow'), true);
    return false;
  }
  if (code === 1) say(app.M.UTF8ToString(app.M._vk_message()), true);
  else if (!opts.quiet && opts.name) say('Opened ' + opts.name);
  app.openedBounds = [0, 1, 2, 3].map((i) => app.M._vk_bound(i));
  showUniform();
  return true;
}

function encode() {
  return core((M) => {
    const n = M._vk_encode();
    return M.HEAPU8.slice(M._vk_output(), M._vk_output() + n);
  });
}

function remember() {
  const b = encode();
  if (b) app.undo.push(b);
  if (app.undo.length > 200) app.undo.shift();
  app.redo = [];
}

function undoRedo(from, to) {
  if (!from.length) return;
  to.push(encode());
  openBytes(from.pop(), { quiet: true });
  changed();
}

function download(bytes, name, type) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], { type }));
  a.download = name;
  document.body.appendChild(a);
  a.click();
  setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
}

async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const before = encode();
  if (openBytes(bytes, { name: file.name, what: file.name })) {
    app.undo.push(before);
    app.redo = [];
    app.fileName = file.name;
    repaint();
  }
}

async function fetchBytes(url) {
  const r = await fetch(url);
  if (!r.ok) throw new Error(url + ': ' + r.status);
  return new Uint8Array(await r.arrayBuffer());
}

function loadPaletteBytes(bytes, name, quiet) {
  const code = core((M) => M._vk_load_palette(put(M, bytes)));
  if (code === 2) {
    say(app.M.UTF8ToString(app.M._vk_message()) + ' ' + name, true);
    return false;
  }
  if (code === 1 && !quiet) say(app.M.UTF8ToString(app.M._vk_message()) + ' ' + name, true);
  app.paletteBytes = bytes;
  app.paletteName = name;
  return true;
}

async function choosePalette(name) {
  let bytes;
  try {
    bytes = await fetchBytes('PAL/' + name);
  } catch (e) {
    say('Error opening File... ' + name, true);
    $('palette').value = app.paletteName;
    return;
  }
  if (loadPaletteBytes(bytes, name)) {
    if (app.shown) requestPicture(app.shown, true);
    else blit();
  }
}

// ------------------------------------------------------------------ links
function base64url(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  const s = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - text.length % 4) % 4));
  const out = new Uint8Array(s.length);
  for (let i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
  return out;
}

function linkFor(go) {
  const parts = ['flow=' + base64url(encode()), 'picture=' + PictureOfNumber[Number($('picture').value)]];
  if (go) parts.push('go');
  if (app.fixedSize) parts.push('size=' + app.width + 'x' + app.height, 'device=' + app.horzRes + 'x' + app.vertRes);
  return location.href.split('#')[0] + '#' + parts.join('&');
}

// A size of the address (WxH, 16 to 8192 a side); anything else is reported once and not used.
function parseSize(text, what) {
  if (text === undefined) return null;
  const m = /^(\d{1,5})x(\d{1,5})$/.exec(text);
  const w = m ? Number(m[1]) : 0, h = m ? Number(m[2]) : 0;
  if (w >= 16 && h >= 16 && w <= 8192 && h <= 8192) return [w, h];
  say('The link\'s ' + what + ' "' + text + '" is not WxH from 16x16 to 8192x8192; the window\'s is used.', true);
  return null;
}

function readHash() {
  const out = {};
  for (const part of location.hash.replace(/^#/, '').split('&')) {
    if (!part) continue;
    const i = part.indexOf('=');
    let value = i < 0 ? '' : part.slice(i + 1);
    try {
      value = decodeURIComponent(value);
    } catch (e) { /* kept as written: the reader of the value says what is wrong with it */ }
    out[i < 0 ? part : part.slice(0, i)] = value;
  }
  return out;
}

function applyLink() {
  const h = readHash();
  if (h.picture !== undefined) {
    if (PictureNames[h.picture]) $('picture').value = PictureNames[h.picture];
    else say('The link names no picture "' + h.picture + '".', true);
  }
  if (h.flow !== undefined) {
    const bytes = fromBase64url(h.flow);
    if (!bytes) {
      say('The link\'s flow is not valid base64url; the flow shown before stays.', true);
      return false;
    }
    const before = encode();
    if (!openBytes(bytes, { what: 'The link\'s flow' })) return false;
    app.undo.push(before);
    repaint();
  }
  if (h.go !== undefined) go();
  return true;
}

// ------------------------------------------------------------------ sizes
function layout() {
  const h = readHash();
  const size = parseSize(h.size, 'size');
  const device = parseSize(h.device, 'device');
  app.fixedSize = !!size;
  let w, ht;
  if (size) {
    [w, ht] = size;
  } else {
    const box = $('plotbox');
    w = Math.max(100, box.clientWidth);
    ht = Math.max(100, box.clientHeight);
  }
  const dpr = window.devicePixelRatio || 1;
  // The device size the arrowheads and cells see: the screen in device pixels, as on the desktop.
  const [hr, vr] = device || [Math.round(screen.width * dpr), Math.round(screen.height * dpr)];
  if (w === app.width && ht === app.height && hr === app.horzRes && vr === app.vertRes && app.M) return false;
  app.width = w; app.height = ht; app.horzRes = hr; app.vertRes = vr;
  plot.width = w; plot.height = ht;
  scaleCanvas.height = Math.min(ht, 480);
  if (app.M) core((M) => M._vk_resize(w, ht, hr, vr));
  return true;
}

// ------------------------------------------------------------------ the table and the uniform flow
const KindNames = { 301: 'Source', 302: 'Vortex', 303: 'Dipole' };
function refreshTable() {
  const M = app.M;
  if (!M) return;
  const body = $('table').tBodies[0];
  const n = M._vk_count();
  const rows = [];
  for (let i = 0; i < n; ++i) {
    const kind = M._vk_get(i, 0);
    const cells = [1, 2, 3].map((f) => '<td><input type="number" step="any" data-f="' + f + '" value="' + M._vk_get(i, f) + '"></td>');
    const kinds = Object.entries(KindNames).map(([k, v]) => '<option value="' + k + '"' + (Number(k) === kind ? ' selected' : '') + '>' + v + '</option>');
    if (!KindNames[kind]) kinds.push('<option value="' + kind + '" selected>' + kind + '</option>');
    rows.push('<tr data-i="' + i + '"><td>' + (i + 1) + '</td><td><select data-f="0">' + kinds.join('') + '</select></td>' +
      cells.join('') + '<td><button data-del="1" title="Delete">✕</button></td></tr>');
  }
  body.innerHTML = rows.join('');
  $('info').textContent = n + ' singularities';
}

// Writes record i's values into its row; false when the table does not hold the flow's rows.
function refreshRow(i) {
  const M = app.M;
  const rows = $('table').tBodies[0].rows;
  if (!M || rows.length !== M._vk_count() || !rows[i]) return false;
  for (const f of [1, 2, 3]) rows[i].querySelector('[data-f="' + f + '"]').value = M._vk_get(i, f);
  return true;
}

function editRow(tr) {
  const i = Number(tr.dataset.i);
  const v = [0, 1, 2, 3].map((f) => Number(tr.querySelector('[data-f="' + f + '"]').value));
  if (!v.every(Number.isFinite)) {
    say('A singularity needs numbers for x, y and its intensity.', true);
    refreshTable();
    return;
  }
  remember();
  core((M) => M._vk_set(i, v[0], v[1], v[2], v[3]));
  changed();
}

function showUniform() {
  $('speed').value = app.M._vk_uniform(0);
  $('angle').value = +(app.M._vk_uniform(1) * 180 / Math.PI).toPrecision(12);
}

function editUniform() {
  const s = Number($('speed').value), a = Number($('angle').value);
  if (!Number.isFinite(s) || !Number.isFinite(a)) {
    say('The uniform flow needs a number for its speed and its angle.', true);
    showUniform();
    return;
  }
  remember();
  core((M) => M._vk_set_uniform(s, a * Math.PI / 180));
  changed();
}

// ------------------------------------------------------------------ pointer
function tool() {
  return document.querySelector('input[name=tool]:checked').value;
}

function pixelOf(e) {
  const r = plot.getBoundingClientRect();
  return [Math.floor((e.clientX - r.left) * plot.width / r.width), Math.floor((e.clientY - r.top) * plot.height / r.height)];
}

let drag = null;
plot.addEventListener('pointerdown', (e) => {
  if (e.button !== 0 || !app.M) return;
  const [x, y] = pixelOf(e);
  const t = e.shiftKey ? 'pan' : tool();
  plot.setPointerCapture(e.pointerId);
  if (t === 'insert') {
    remember();
    const i = core((M) => M._vk_insert_at(x, y, Number($('kind').value), Number($('intensity').value)));
    if (i < 0) say(app.M.UTF8ToString(app.M._vk_message()), true);
    changed();
  } else if (t === 'delete') {
    const i = core((M) => M._vk_find(x, y));
    if (i >= 0) {
      remember();
      core((M) => M._vk_remove(i));
      changed();
    }
  } else if (t === 'move') {
    const i = core((M) => M._vk_find(x, y));
    if (i >= 0) {
      remember();
      drag = { kind: 'move', i };
    } else {
      drag = { kind: 'pan', x, y };
    }
  } else if (t === 'pan') {
    drag = { kind: 'pan', x, y };
  } else if (t === 'particle' || t === 'square') {
    core((M) => M._vk_emit(x, y, t === 'square' ? 1 : 0));
    blit();
  } else if (t === 'circulation' || t === 'graph') {
    core((M) => M._vk_contour_begin(x, y));
    drag = { kind: 'contour', tool: ToolNumbers[t] };
  }
});

plot.addEventListener('pointermove', (e) => {
  if (!drag) return;
  const [x, y] = pixelOf(e);
  if (drag.kind === 'move') {
    core((M) => M._vk_move_to(drag.i, x, y));
    changed(drag.i);
  } else if (drag.kind === 'pan') {
    const dx = x - drag.x, dy = y - drag.y;
    if (!dx && !dy) return;
    const r = core((M) => M._vk_pan(dx, dy));
    drag.x = x; drag.y = y;
    if (r === 0) changed();
  } else if (drag.kind === 'contour') {
    core((M) => M._vk_contour_move(x, y, drag.tool, Number($('shape').value)));
    blit();
  }
});

function endDrag(e) {
  if (!drag) return;
  const d = drag;
  drag = null;
  if (d.kind === 'contour') {
    const kind = core((M) => M._vk_contour_end(d.tool, Number($('shape').value), 1000, app.shown || Number($('picture').value)));
    if (kind === 1) {
      app.circulation = app.M._vk_circulation();
      say(app.M.UTF8ToString(app.M._vk_message()).trim());
    }
    blit();
  } else if (d.kind === 'move') {
    changed();
  }
}
plot.addEventListener('pointerup', endDrag);
plot.addEventListener('pointercancel', endDrag);

plot.addEventListener('wheel', (e) => {
  e.preventDefault();
  if (!app.M) return;
  const [x, y] = pixelOf(e);
  const notches = e.deltaY < 0 ? 1 : -1;
  const r = core((M) => M._vk_zoom(x, y, Math.pow(1.25, notches)));
  if (r === 0) changed();
  else say(r === 1 ? 'Zoom refused: the view would leave the pixel range.' : 'Zoom refused: the bounds would no longer be distinct.', true);
}, { passive: false });

plot.addEventListener('dragover', (e) => e.preventDefault());
plot.addEventListener('drop', (e) => {
  e.preventDefault();
  const f = e.dataTransfer.files[0];
  if (f) openFile(f);
});
document.body.addEventListener('dragover', (e) => e.preventDefault());
document.body.addEventListener('drop', (e) => {
  e.preventDefault();
  const f = e.dataTransfer && e.dataTransfer.files[0];
  if (f) openFile(f);
});

// ------------------------------------------------------------------ buttons and keys
$('go').onclick = go;
$('stop').onclick = stop;
$('open').onclick = () => $('file').click();
$('file').onchange = () => {
  const f = $('file').files[0];
  if (f) openFile(f);
  $('file').value = '';
};
$('save').onclick = () => download(encode(), app.fileName || 'untitled.xyb', 'application/octet-stream');
$('png').onclick = () => plot.toBlob((b) => download(b, (app.fileName || 'velkora').replace(/\.xyb$/i, '') + '.png', 'image/png'));
$('link').onclick = async () => {
  const url = linkFor(app.shown !== 0);
  history.replaceState(null, '', url);
  try {
    await navigator.clipboard.writeText(url);
    say('The link is in the clipboard and the address bar.');
  } catch (e) {
    say('The link is in the address bar.');
  }
};
$('samples').onchange = async () => {
  const name = $('samples').value;
  $('samples').value = '';
  if (!name) return;
  try {
    const before = encode();
    if (openBytes(await fetchBytes('XYB/' + name), { name, what: name })) {
      app.undo.push(before);
      app.fileName = name;
      repaint();
    }
  } catch (e) {
    say('Cannot open ' + name, true);
  }
};
$('palette').onchange = () => choosePalette($('palette').value);
$('undo').onclick = () => undoRedo(app.undo, app.redo);
$('redo').onclick = () => undoRedo(app.redo, app.undo);
$('reset').onclick = () => {
  if (!app.openedBounds) return;
  const b = app.openedBounds;
  if (core((M) => M._vk_set_bounds(b[0], b[1], b[2], b[3])) === 0) changed();
};
$('stagnation').onclick = () => {
  const n = core((M) => M._vk_stagnation());
  blit();
  say(n + ' stagnation point' + (n === 1 ? '' : 's') + ' in view.');
};
$('add').onclick = () => {
  remember();
  const i = core((M) => M._vk_add(Number($('kind').value), 1, 1, Number($('intensity').value)));
  if (i < 0) say(app.M.UTF8ToString(app.M._vk_message()), true);
  changed();
};
$('speed').onchange = editUniform;
$('angle').onchange = editUniform;
$('table').addEventListener('change', (e) => editRow(e.target.closest('tr')));
$('table').addEventListener('click', (e) => {
  if (!e.target.dataset.del) return;
  remember();
  core((M) => M._vk_remove(Number(e.target.closest('tr').dataset.i)));
  changed();
});

document.addEventListener('keydown', (e) => {
  if (e.key === 'F9') { e.preventDefault(); go(); }
  else if (e.key === 'Escape') { stop(); }
  else if ((e.ctrlKey || e.metaKey) && e.key === 'z' && e.target.tagName !== 'INPUT') { e.preventDefault(); undoRedo(app.undo, app.redo); }
  else if ((e.ctrlKey || e.metaKey) && e.key === 'y' && e.target.tagName !== 'INPUT') { e.preventDefault(); undoRedo(app.redo, app.undo); }
});

window.addEventListener('resize', () => {
  if (app.fixedSize || !app.M) return;
  clearTimeout(app.resizeTimer);
  app.resizeTimer = setTimeout(() => { if (layout()) changed(); }, 150);
});
window.addEventListener('hashchange', () => {
  if (app.ignoreHash) return;
  if (layout()) repaint();
  applyLink();
});

// ------------------------------------------------------------------ start
async function start() {
  startWorker();
  let manifest = { palettes: [], samples: [] };
  try {
    manifest = await (await fetch('manifest.json')).json();
  } catch (e) {
    say('The list of palettes and samples could not be read.', true);
  }
  for (const p of manifest.palettes) $('palette').add(new Option(p.replace(/\.pal$/i, ''), p));
  for (const s of manifest.samples) $('samples').add(new Option(s.replace(/\.xyb$/i, ''), s));
  try {
    app.M = await VelkoraModule();
  } catch (e) {
    say('This browser cannot run the engine: ' + e, true);
    return;
  }
  layout();
  app.M._vk_resize(app.width, app.height, app.horzRes, app.vertRes);
  const systemPalette = manifest.palettes.find((p) => /^system\.pal$/i.test(p)) || manifest.palettes[0];
  if (systemPalette) {
    $('palette').value = systemPalette;
    try {
      loadPaletteBytes(await fetchBytes('PAL/' + systemPalette), systemPalette);
    } catch (e) {
      say('Error opening File... ' + systemPalette, true);
    }
  }
  // The start flow, which a link's flow replaces (and which stays when the link's flow is bad).
  try {
    openBytes(await fetchBytes('XYB/' + StartSample), { quiet: true });
    app.fileName = StartSample;
  } catch (e) { /* an empty flow then */ }
  showUniform();
  repaint();
  applyLink();
  app.started = true;
}
app.ready = start().catch((e) => {
  say('The page could not start: ' + e, true);
}).finally(() => { app.started = true; });
