# SPDX-License-Identifier: MIT
"""The page in headless Chromium: the pictures of a link equal `velkora render`'s, Open then Save keeps
the bytes, bad input gives its message and leaves a working page, and the tools edit the table by pointer.

Usage: test_web.py SITE_DIR VELKORA_PROGRAM DIST_DIR
"""
import base64
import os
import subprocess
import sys
import tempfile
import time
import unittest

import browser

SITE, VELKORA, DIST = (os.path.abspath(a) for a in sys.argv[1:4]) if len(sys.argv) >= 4 else (None,) * 3
PICTURES = ["trajectory", "phi", "psi", "bands", "pressure", "vectors"]
SIZE, DEVICE = "480x320", "1366x768"
UNKNOWN_FILE_TYPE = "Unknown File Type ..."

# Compares the canvas with a PNG in the page: RGB of every pixel outside the boxes where the core asked
# for text (the canvas's fonts are not the desktop's). Returns the differing pixels, the first few listed.
COMPARE = r"""
(async (png) => {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                         {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  const c = document.createElement('canvas');
  c.width = bitmap.width; c.height = bitmap.height;
  const x = c.getContext('2d');
  x.drawImage(bitmap, 0, 0);
  const want = x.getImageData(0, 0, c.width, c.height).data;
  const plot = document.getElementById('plot');
  if (plot.width !== c.width || plot.height !== c.height)
    return {sizes: [plot.width, plot.height, c.width, c.height]};
  const got = plot.getContext('2d').getImageData(0, 0, plot.width, plot.height).data;
  const texts = JSON.parse(velkora.M.UTF8ToString(velkora.M._vk_texts(0)));
  const inText = (px, py) => texts.some((t) => {
    const r = t.height * (t.text.length + 1);
    return Math.abs(px - t.x) <= r && Math.abs(py - t.y) <= r;
  });
  let differing = 0, masked = 0;
  const first = [];
  for (let y = 0; y < c.height; ++y) for (let xx = 0; xx < c.width; ++xx) {
    const i = 4 * (y * c.width + xx);
    if (got[i] === want[i] && got[i + 1] === want[i + 1] && got[i + 2] === want[i + 2]) continue;
    if (inText(xx, y)) { ++masked; continue; }
    ++differing;
    if (first.length < 5) first.push([xx, y, got[i], got[i + 1], got[i + 2], want[i], want[i + 1], want[i + 2]]);
  }
  const ink = Array.from({length: got.length / 4}, (_, k) => got[4 * k] !== 255 || got[4 * k + 1] !== 255 || got[4 * k + 2] !== 255).filter(Boolean).length;
  return {differing, masked, first, ink};
})
"""

WAIT_PICTURE = r"""
new Promise((resolve, reject) => {
  const until = performance.now() + 120000;
  const check = () => (velkora.started && !velkora.busy && velkora.shown === %d) ? resolve(velkora.lastGo)
    : performance.now() > until ? reject(new Error('no picture: ' + document.getElementById('message').textContent))
    : setTimeout(check, 20);
  check();
})
"""


def b64url(data):
    return base64.urlsafe_b64encode(data).decode().rstrip("=")


@unittest.skipIf(SITE is None, "needs the site, the program and the distribution folders")
class WebPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = browser.Site(SITE)
        cls.browser = browser.Browser()
        cls.tmp = tempfile.mkdtemp(prefix="velkora-web-test-")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def message(self):
        return self.browser.evaluate("document.getElementById('message').textContent")

    def table_rows(self):
        # The table follows the flow at the browser's next frame.
        return self.browser.evaluate(
            "new Promise((r) => requestAnimationFrame(() => setTimeout(r))).then(() => Array.from(document.querySelectorAll('#table tbody tr')).map((tr) => "
            "Array.from(tr.querySelectorAll('input')).map((i) => Number(i.value))))")

    def go_and_wait(self, picture):
        self.browser.evaluate("document.getElementById('picture').value = '%d'; go()" % picture)
        return self.browser.evaluate(WAIT_PICTURE % picture)

    def assert_link_picture_is_rendered_one(self, data, n, picture):
        """The page opened on a link with the flow and `go` draws picture n, pixel for pixel `velkora render`'s."""
        self.browser.open(self.site.url("index.html#flow=%s&picture=%s&go&size=%s&device=%s"
                                        % (b64url(data), picture, SIZE, DEVICE)))
        done = self.browser.evaluate(WAIT_PICTURE % n)
        self.assertEqual(done["code"], 0)
        r = self.render_and_compare(data, picture, "System.pal")
        self.assertNotIn("sizes", r)
        self.assertGreater(r["ink"], 1000)  # a picture, not an empty plot
        self.assertEqual(r["differing"], 0, r["first"])

    def test_link_pictures_equal_the_rendered_ones(self):
        data = open(os.path.join(DIST, "XYB", "2s2v1d.xyb"), "rb").read()
        for n, picture in enumerate(PICTURES, start=1):
            with self.subTest(picture=picture):
                self.assert_link_picture_is_rendered_one(data, n, picture)

    def test_maps_of_the_benchmark_flow_equal_the_rendered_ones(self):
        # The page paints the colour maps from estimates first and evaluates exactly the cells an estimate
        # leaves in doubt; with 160 singularities there are a few hundred of those.
        self.browser.command("Page.navigate", url=self.site.url("bench.html"))
        deadline = time.time() + 60
        while not self.browser.evaluate("!!window.bench && !!bench.ready") and time.time() < deadline:
            time.sleep(0.1)
        self.browser.evaluate("bench.ready")  # a promise: resolved once the module has loaded
        data = base64.b64decode(self.browser.evaluate("bench.flow(160)"))
        for n, picture in [(2, "phi"), (3, "psi"), (5, "pressure")]:
            with self.subTest(picture=picture):
                self.assert_link_picture_is_rendered_one(data, n, picture)

    def test_open_then_save_returns_the_same_bytes(self):
        downloads = os.path.join(self.tmp, "downloads")
        os.makedirs(downloads, exist_ok=True)
        self.browser.open(self.site.url("index.html"))
        self.browser.command("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        for name in sorted(os.listdir(os.path.join(DIST, "XYB"))):
            with self.subTest(flow=name):
                path = os.path.join(DIST, "XYB", name)
                self.open_file(path)
                target = os.path.join(downloads, name)
                if os.path.exists(target):
                    os.remove(target)
                self.browser.evaluate("document.getElementById('save').click()")
                deadline = time.time() + 20
                while not os.path.exists(target) and time.time() < deadline:
                    time.sleep(0.05)
                time.sleep(0.2)
                self.assertEqual(open(target, "rb").read(), open(path, "rb").read())

    def open_file(self, path):
        doc = self.browser.command("DOM.getDocument")
        node = self.browser.command("DOM.querySelector", nodeId=doc["root"]["nodeId"], selector="#file")
        self.browser.evaluate("velkora.opened = 0; velkora.lastMessage = null")
        self.browser.command("DOM.setFileInputFiles", files=[path], nodeId=node["nodeId"])
        deadline = time.time() + 20
        while self.browser.evaluate("velkora.lastMessage") is None and time.time() < deadline:
            time.sleep(0.05)

    def assert_page_draws(self):
        rows = len(self.table_rows())
        self.assertGreater(rows, 0)
        self.assertEqual(self.go_and_wait(3)["code"], 0)

    def test_bad_input_gives_its_message_and_the_page_goes_on(self):
        notes = os.path.join(self.tmp, "notes.xyb")
        with open(notes, "wb") as f:
            f.write(b"These are lecture notes, not a flow.\n")
        workfile = open(os.path.join(DIST, "XYB", "Rankine.xyb"), "rb").read()
        links = [
            ("not base64url", "flow=%%%%not*base64&picture=psi&go", "not valid base64url"),
            ("not a workfile", "flow=%s&picture=psi&go" % b64url(b"hello, world"), UNKNOWN_FILE_TYPE),
            ("a truncated header", "flow=%s&picture=psi&go" % b64url(workfile[:60]), UNKNOWN_FILE_TYPE),
            ("an unknown picture", "flow=%s&picture=streamlines" % b64url(workfile), "no picture"),
            ("a plot too large to hold", "size=40000x40000&device=40000x40000", "is not WxH"),
        ]
        for what, fragment, text in links:
            with self.subTest(link=what):
                self.browser.open(self.site.url("index.html#" + fragment))
                self.assertIn(text, self.message())
                self.assert_page_draws()
        with self.subTest(file="not a workfile"):
            self.browser.open(self.site.url("index.html"))
            before = self.table_rows()
            self.open_file(notes)
            self.assertIn(UNKNOWN_FILE_TYPE, self.message())
            self.assertEqual(self.table_rows(), before)
            self.assert_page_draws()

    def test_escape_stops_a_picture_and_the_page_goes_on(self):
        self.browser.open(self.site.url("index.html#size=1600x1200&device=1600x1200"))
        # Escape in the same task as Go: the picture is under way in the worker and cannot have ended.
        stopped = self.browser.evaluate(
            "document.getElementById('picture').value = '4'; go();"
            "document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape'}));"
            "[velkora.busy, document.getElementById('message').textContent, velkora.shown]")
        self.assertEqual(stopped, [False, "Stopped.", 0])
        self.browser.evaluate("document.getElementById('picture').value = '6'")
        self.assertEqual(self.go_and_wait(6)["code"], 0)

    def test_an_oversized_request_is_refused_and_the_next_picture_draws(self):
        self.browser.open(self.site.url("index.html#size=480x320&device=1366x768"))
        # A request no control of the page makes: the worker's core refuses the size, as it would any
        # request that slips past the page's own checks.
        self.browser.evaluate(
            "velkora.workerReady.then(() => { setBusy(true); velkora.worker.postMessage({type: 'go',"
            " id: ++velkora.requestId, picture: 1, progress: false, flow: encode().buffer,"
            " palette: velkora.paletteBytes.slice().buffer, width: 40000, height: 40000, horzRes: 40000,"
            " vertRes: 40000}); })")
        self.browser.evaluate("new Promise((r) => { const c = () => velkora.busy ? setTimeout(c, 20) : r(); c(); })")
        self.assertIn("pixels a side", self.message())
        self.assertEqual(self.go_and_wait(6)["code"], 0)

    def render_and_compare(self, flow_bytes, picture, palette):
        flow = os.path.join(self.tmp, "shown.xyb")
        with open(flow, "wb") as f:
            f.write(flow_bytes)
        png = os.path.join(self.tmp, "shown.png")
        subprocess.run([VELKORA, "render", flow, "-o", png, "--picture", picture, "--size", SIZE, "--device",
                        DEVICE, "--palette", os.path.join(DIST, "PAL", palette)],
                       check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        return self.browser.evaluate(COMPARE + "(%r)" % base64.b64encode(open(png, "rb").read()).decode())

    def test_live_frames_and_a_new_palette_equal_the_rendered_pictures(self):
        # The worker keeps its palette and plot between frames and fills frame buffers the page hands
        # back: after a live drag and after a palette change the plot must still be the flow's picture
        # in the palette chosen, not an older frame or the palette the worker held before.
        data = open(os.path.join(DIST, "XYB", "2s2v1d.xyb"), "rb").read()
        self.browser.open(self.site.url("index.html#flow=%s&picture=psi&go&size=%s&device=%s"
                                        % (b64url(data), SIZE, DEVICE)))
        self.assertEqual(self.browser.evaluate(WAIT_PICTURE % 3)["code"], 0)
        box = self.browser.evaluate("(() => { const r = document.getElementById('plot').getBoundingClientRect();"
                                    " return [r.left + velkora.M._vk_pixel(0, 0) + 0.5,"
                                    " r.top + velkora.M._vk_pixel(0, 1) + 0.5]; })()")
        frames = self.browser.evaluate("velkora.frames")
        self.browser.evaluate("document.querySelector('input[value=move]').click()")
        self.browser.mouse("mousePressed", *box)
        for step in range(1, 13):
            self.browser.mouse("mouseMoved", box[0] + 4 * step, box[1] + 2 * step, buttons=1)
        self.browser.mouse("mouseReleased", box[0] + 48, box[1] + 24)
        shown = self.browser.evaluate(WAIT_PICTURE % 3)
        self.assertEqual(shown["code"], 0)
        self.assertGreater(self.browser.evaluate("velkora.frames") - frames, 1)  # frames came from the drag
        moved = base64.b64decode(self.browser.evaluate("btoa(String.fromCharCode.apply(null, encode()))"))
        self.assertNotEqual(moved, data)
        for palette in ["System.pal", "Ocean.pal"]:
            with self.subTest(palette=palette):
                if palette != "System.pal":
                    self.browser.evaluate(
                        "(() => { const before = velkora.frames; document.getElementById('palette').value = %r;"
                        " return choosePalette(%r).then(() => new Promise((r) => { const c = () =>"
                        " (velkora.frames > before && !velkora.busy) ? r() : setTimeout(c, 20); c(); })); })()"
                        % (palette, palette))
                    self.assertEqual(self.browser.evaluate("velkora.lastGo.code"), 0)
                r = self.render_and_compare(moved, "psi", palette)
                self.assertNotIn("sizes", r)
                self.assertEqual(r["differing"], 0, r["first"])

    def test_a_refused_request_still_gives_a_new_worker_its_palette(self):
        # The page sends the palette to a worker once; a first request the worker refuses (its size) must
        # still leave the palette there for the pictures after it.
        data = open(os.path.join(DIST, "XYB", "2s2v1d.xyb"), "rb").read()
        self.browser.open(self.site.url("index.html#flow=%s&size=%s&device=%s" % (b64url(data), SIZE, DEVICE)))
        self.browser.evaluate("new Promise((r) => { const c = () => velkora.started ? r() : setTimeout(c, 20); c(); })")
        self.browser.evaluate("document.getElementById('palette').value = 'Ocean.pal'; choosePalette('Ocean.pal')")
        self.browser.evaluate(
            "startWorker(); send({type: 'go', id: ++velkora.requestId, picture: 3, progress: false,"
            " flow: encode().buffer, width: 40000, height: 40000, horzRes: 40000, vertRes: 40000})")
        self.browser.evaluate("new Promise((r) => { const c = () => velkora.busy ? setTimeout(c, 20) : r(); c(); })")
        self.assertIn("pixels a side", self.message())
        self.assertEqual(self.go_and_wait(3)["code"], 0)
        r = self.render_and_compare(data, "psi", "Ocean.pal")
        self.assertNotIn("sizes", r)
        self.assertEqual(r["differing"], 0, r["first"])

    def test_tools_edit_the_table_by_pointer(self):
        self.browser.open(self.site.url("index.html#size=600x400&device=1366x768"))
        box = self.browser.evaluate("(() => { const r = document.getElementById('plot').getBoundingClientRect();"
                                    " return [r.left, r.top]; })()")
        at = lambda px, py: (box[0] + px + 0.5, box[1] + py + 0.5)
        before = self.table_rows()

        self.browser.evaluate("document.querySelector('input[value=insert]').click()")
        self.browser.mouse("mousePressed", *at(450, 100))
        self.browser.mouse("mouseReleased", *at(450, 100))
        rows = self.table_rows()
        self.assertEqual(len(rows), len(before) + 1)
        inserted = rows[-1]
        self.assertGreater(inserted[0], 0)
        self.assertGreater(inserted[1], 0)

        self.browser.evaluate("document.querySelector('input[value=move]').click()")
        self.browser.mouse("mousePressed", *at(450, 100))
        for step in range(1, 5):
            self.browser.mouse("mouseMoved", *at(450 - 20 * step, 100 + 10 * step))
        self.browser.mouse("mouseReleased", *at(370, 140))
        moved = self.table_rows()[-1]
        self.assertLess(moved[0], inserted[0])
        self.assertLess(moved[1], inserted[1])
        self.assertEqual(moved[2], inserted[2])

        self.browser.evaluate("document.querySelector('input[value=delete]').click()")
        self.browser.mouse("mousePressed", *at(370, 140))
        self.browser.mouse("mouseReleased", *at(370, 140))
        self.assertEqual(self.table_rows(), before)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
