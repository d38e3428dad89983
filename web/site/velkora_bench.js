// SPDX-License-Identifier: MIT
// The pictures of the benchmark flows on the page's thread, with the median time of repeated draws.
'use strict';

const bench = {};
window.bench = bench;

bench.ready = (async () => {
  bench.M = await VelkoraModule();
  const r = await fetch('PAL/System.pal');
  const bytes = new Uint8Array(await r.arrayBuffer());
  bench.M.HEAPU8.set(bytes, bench.M._vk_input(bytes.length));
  bench.M._vk_load_palette(bytes.length);
  return true;
})();

function median(times) {
  const t = times.slice().sort((a, b) => a - b);
  const n = t.length;
  return n % 2 ? t[(n - 1) / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

// The workfile of the benchmark flow with `count` singularities, in base64.
bench.flow = (count) => {
  const M = bench.M;
  M._vk_bench_flow(count);
  const n = M._vk_encode();
  let s = '';
  for (const b of M.HEAPU8.subarray(M._vk_output(), M._vk_output() + n)) s += String.fromCharCode(b);
  return btoa(s);
};

// Median milliseconds of `repeat` draws of a picture (1-6) of the flow, after one draw to warm up.
bench.picture = (count, picture, width, height, horzRes, vertRes, repeat) => {
  const M = bench.M;
  M._vk_resize(width, height, horzRes, vertRes);
  M._vk_bench_flow(count);
  M._vk_go(picture, 0);
  const times = [];
  for (let i = 0; i < repeat; ++i) {
    const t0 = performance.now();
    const code = M._vk_go(picture, 0);
    times.push(performance.now() - t0);
    if (code !== 0) return -code;
  }
  return median(times);
};
