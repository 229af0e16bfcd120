#!/usr/bin/env python3
"""Looks at the wizard through a web browser, as a user of `make run` without a display does.

    browser_view.py [--escape] URL SCREENSHOT.png

Starts Debian's Chromium headless, opens URL (noVNC on the wizard's virtual display) and
waits until the picture shows the wizard's first page: a dialog face the size of the wizard,
with the product icon's colours in its left column. Saves that picture; with --escape then
clicks the picture and presses Escape, which the wizard takes as Cancel. Exit status 0 when
the page was seen (and the keys sent); the browser is ended either way.

Chromium is driven through its DevTools protocol over a WebSocket, with Python's standard
library alone.
"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1100,850", "--remote-debugging-port=0"]


class DevTools:
    """One page's DevTools connection: a minimal WebSocket client (text frames, masked)."""

    def __init__(self, ws_url):
        rest = ws_url.split("://", 1)[1]
        hostport, path = rest.split("/", 1)
        host, port = hostport.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            reply += self.sock.recv(4096)
        if b" 101 " not in reply.split(b"\r\n", 1)[0]:
            raise RuntimeError("no WebSocket: " + reply.decode(errors="replace"))
        self.buffer = reply.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise RuntimeError("the browser closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def _send(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        header = bytes([0x81])
        if len(payload) < 126:
            header += bytes([0x80 | len(payload)])
        elif len(payload) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(payload))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def _receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            data = self._read(length)
            message += data
            if first & 0x80:
                return json.loads(message.decode())

    def call(self, method, **params):
        self.next_id += 1
        self._send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = self._receive()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})


def decode_png(data):
    """Width, height and rows of RGB(A) pixels of a non-interlaced 8-bit PNG, as Chromium writes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[color]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            a = row[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + a) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + b) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(row)
        previous = row
    return width, height, channels, rows


def shows_first_page(png):
    """The wizard's first page: a run of the dialog face at least as wide as the wizard (about
    690 pixels at 1024x768), and the product icon's colours in the dialog's left column."""
    width, height, channels, rows = decode_png(png)
    def pixel(x, y):
        return tuple(rows[y][x * channels:x * channels + 3])
    for y in range(0, height, 4):
        run_start, run = 0, 0
        for x in range(width):
            if pixel(x, y) == FACE:
                if run == 0:
                    run_start = x
                run += 1
                if run >= 600:
                    return icon_near(pixel, run_start, y, width, height)
            else:
                run = 0
    return False


def icon_near(pixel, left, top, width, height):
    """Saturated colours (the product icon) within the dialog's left column below that row."""
    coloured = 0
    for y in range(top, min(top + 200, height)):
        for x in range(left, min(left + 180, width)):
            r, g, b = pixel(x, y)
            coloured += max(r, g, b) - min(r, g, b) > 80
    return coloured > 100


FACE = (245, 245, 245)   # the root's Wine prefix's button face


def main():
    escape = sys.argv[1] == "--escape"
    url, out = sys.argv[1 + escape], sys.argv[2 + escape]
    profile = tempfile.mkdtemp(prefix="pendrel-browser-")
    browser = subprocess.Popen(["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}", "about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 60
        while not os.path.exists(port_file) and time.time() < deadline:
            time.sleep(0.2)
        port = open(port_file).read().split()[0]
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = DevTools(next(p for p in pages if p["type"] == "page")["webSocketDebuggerUrl"])
        page.call("Page.enable")
        page.call("Page.navigate", url=url)
        deadline = time.time() + 120
        seen = None
        png = b""
        while time.time() < deadline:
            time.sleep(1)
            try:
                png = base64.b64decode(page.call("Page.captureScreenshot", format="png")["data"])
            except RuntimeError:
                continue    # the page is still loading
            if shows_first_page(png):
                seen = png
                break
        if not seen:
            open(out, "wb").write(png)
            print(f"browser_view: the wizard's first page did not show at {url} (last picture: {out})")
            return 1
        open(out, "wb").write(seen)
        print(f"browser_view: the wizard's first page shows at {url} (picture: {out})")
        if not escape:
            return 0
        # A click gives the picture the keyboard (on the display's empty corner), then Escape.
        for kind in ("mousePressed", "mouseReleased"):
            page.call("Input.dispatchMouseEvent", type=kind, x=1000, y=700, button="left", clickCount=1)
        for kind in ("keyDown", "keyUp"):
            page.call("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape",
                      windowsVirtualKeyCode=27, nativeVirtualKeyCode=27)
        return 0
    finally:
        browser.terminate()
        try:
            browser.wait(20)
        except subprocess.TimeoutExpired:
            browser.kill()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
