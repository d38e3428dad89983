# SPDX-License-Identifier: MIT
"""The speed of the page beside the desktop's: every picture of the benchmark flows (3, 20 and 160
singularities) at a 1920 x 1080 device, drawn by the page's core on one thread in headless Chromium and by
`velkora render --repeat` (pinned to one core, and free), and the frames per second of a live drag in the
page itself. Prints a table; a benchmark, not a test.

Usage: bench_web.py SITE_DIR VELKORA_PROGRAM [REPEAT]
"""
import base64
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

PICTURES = ["trajectory", "phi", "psi", "bands", "pressure", "vectors"]
COUNTS = [3, 20, 160]
PALETTE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dist", "PAL", "System.pal")


def native_ms(velkora, flow, picture, repeat, pin):
    out = os.path.join(os.path.dirname(flow), "native.png")
    cmd = [velkora, "render", flow, "-o", out, "--picture", picture, "--size", "1920x1080", "--device",
           "1920x1080", "--repeat", str(repeat), "--palette", PALETTE]
    if pin:
        cmd = ["taskset", "-c", "0"] + cmd
    r = subprocess.run(cmd, check=True, capture_output=True, text=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return json.loads(r.stdout)["ms"]


def drag_fps(b, site, flow_b64, picture, seconds=3.0):
    """Frames the page shows per second while singularity 1 is dragged back and forth by the pointer."""
    url = site.url("index.html#flow=%s&picture=%s&go&size=1036x689&device=1920x1080"
                   % (flow_b64.replace("+", "-").replace("/", "_").rstrip("="), picture))
    b.open(url)
    b.evaluate("new Promise((r) => { const c = () => (!velkora.busy && velkora.shown) ? r(1) : setTimeout(c, 20); c(); })")
    # The worker's drawing time and the request's round trip of every frame, for the table.
    b.evaluate("(() => { window.benchFrames = []; const shown = window.onWorkerMessage;"
               " window.onWorkerMessage = (d) => { if (d.type === 'done' && d.pixels)"
               " benchFrames.push([d.ms, performance.now() - velkora.sentAt]); shown(d); }; })()")
    b.evaluate("document.querySelector('input[value=move]').click()")
    box = b.evaluate("(() => { const r = document.getElementById('plot').getBoundingClientRect(); return [r.left, r.top]; })()")
    px = b.evaluate("[velkora.M._vk_pixel(0, 0), velkora.M._vk_pixel(0, 1)]")
    x0, y0 = box[0] + px[0] + 0.5, box[1] + px[1] + 0.5
    b.mouse("mousePressed", x0, y0)
    frames0 = b.evaluate("velkora.frames || 0")
    start = time.time()
    step = 0
    while time.time() - start < seconds:
        step += 1
        dx = 40 * ((step // 20) % 2 and (20 - step % 20) or step % 20) / 20
        b.mouse("mouseMoved", x0 + dx, y0, buttons=1)
        time.sleep(0.004)
    b.evaluate("new Promise((r) => { const c = () => !velkora.busy ? r(1) : setTimeout(c, 5); c(); })")
    elapsed = time.time() - start
    frames = b.evaluate("velkora.frames || 0") - frames0
    b.mouse("mouseReleased", x0, y0)
    worker, trip = b.evaluate("[0, 1].map((k) => { const t = benchFrames.map((f) => f[k]).sort((a, b) => a - b);"
                              " return t.length ? t[t.length >> 1] : NaN; })")
    return frames / elapsed, worker, trip


def main():
    site_dir, velkora = sys.argv[1], sys.argv[2]
    repeat = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    tmp = tempfile.mkdtemp(prefix="velkora-web-bench-")
    site = browser.Site(site_dir)
    b = browser.Browser()
    b.command("Page.navigate", url=site.url("bench.html"))
    while not b.evaluate("!!window.bench && !!bench.ready"):
        time.sleep(0.1)
    b.evaluate("bench.ready")
    flow20 = b.evaluate("bench.flow(20)")
    print("| picture | N | web ms (1 thread) | native ms (1 core) | web / native 1 core | native ms (free) |")
    print("|---|---|---|---|---|---|")
    flows = {}
    for n in ([] if os.environ.get("DRAG_ONLY") else COUNTS):
        flows[n] = b.evaluate("bench.flow(%d)" % n)
        path = os.path.join(tmp, "mixed%d.xyb" % n)
        with open(path, "wb") as f:
            f.write(base64.b64decode(flows[n]))
        for k, picture in enumerate(PICTURES, start=1):
            web = b.evaluate("bench.picture(%d, %d, 1920, 1080, 1920, 1080, %d)" % (n, k, repeat))
            pinned = native_ms(velkora, path, picture, repeat, True)
            free = native_ms(velkora, path, picture, repeat, False)
            print("| %s | %d | %.1f | %.1f | %.2f | %.1f |" % (picture, n, web, pinned, web / pinned, free), flush=True)
    print()
    print("| live drag, 20 singularities, plot 1036 x 689, device 1920 x 1080 | frames per second |"
          " worker ms per frame (median) | round trip ms (median) |")
    print("|---|---|---|---|")
    for picture in ["trajectory", "phi", "psi", "pressure", "bands", "vectors"]:
        print("| %s | %.1f | %.1f | %.1f |" % ((picture,) + drag_fps(b, site, flow20, picture)), flush=True)
    b.close()
    site.close()


if __name__ == "__main__":
    main()
