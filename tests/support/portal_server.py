#!/usr/bin/env python3
"""A stand-in for the portal's two scripts, on a loopback port, for the tests.

Prints its port on the first line of standard output once it listens. The first segment of
the path chooses the behaviour, so one server serves every case of a test:

  /<mode>/functions/flash.getname.php      _user=<name of the mode> (see NAMES), or "0"
  /<mode>/functions/flash.highscores.php   checks the push's variables and digest, then
                                           answers by the mode (see below)
  /echo?...                                the query's variables, as received
  /slow                                    answers after 30 seconds
  /garbage                                 an HTML page
  /big                                     10 MB of variables
  /status500                               an HTTP error
  /loop                                    redirects to itself
  /requests                                every request seen so far, one path+query a line

Score modes: "ok" answers "_error=0;", "zero" answers "_error=0", "none" answers "a=1",
"message" answers "_error=The table is closed", anything else "_error=0;" too. A push whose
digest or fields are wrong is answered "_error=bad push: <why>".

With "--tls CERT KEY" after the constant it speaks HTTPS with that certificate.
"""
import hashlib
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, quote, urlsplit

SCORE_CONSTANT = sys.argv[1] if len(sys.argv) > 1 else ""
NAMES = {"known": "Ana", "blank": "0", "markup": "<b>Bo</b>"}
seen = []
seen_lock = threading.Lock()


def low_bytes(text):
    """One byte per UTF-16 code unit, its low 8 bits, as the game hashes."""
    units = text.encode("utf-16-le")
    return bytes(units[i] for i in range(0, len(units), 2))


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, body, status=200, headers=()):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        url = urlsplit(self.path)
        with seen_lock:
            seen.append(self.path)
        parts = url.path.strip("/").split("/")
        variables = dict(parse_qsl(url.query, keep_blank_values=True))
        mode = parts[0]
        if mode == "requests":
            with seen_lock:
                return self.answer("\n".join(seen[:-1]))
        if mode == "echo":
            return self.answer(url.query)
        if mode == "slow":
            time.sleep(30)
            return self.answer("a=1")
        if mode == "garbage":
            return self.answer('<!DOCTYPE html><html lang="en"><body>Not here</body></html>')
        if mode == "big":
            return self.answer(b"a=" + b"x" * (10 << 20))
        if mode == "status500":
            return self.answer("_error=0;", status=500)
        if mode == "loop":
            return self.answer("", status=302, headers=[("Location", "/loop")])
        script = parts[-1] if len(parts) > 1 else ""
        if script == "flash.getname.php":
            if "u" in variables:
                return self.answer("ok=1")
            return self.answer("_user=" + quote(NAMES.get(mode, "0")))
        if script == "flash.highscores.php":
            return self.answer(self.push(mode, variables))
        return self.answer("", status=404)

    def push(self, mode, v):
        for key, want in (("type", "score"), ("command", "push")):
            if v.get(key) != want:
                return "_error=" + quote("bad push: " + key)
        for key in ("name", "score", "gameid", "check"):
            if key not in v:
                return "_error=" + quote("bad push: no " + key)
        text = v["gameid"] + v["score"] + SCORE_CONSTANT + "score" + v["name"]
        if hashlib.md5(low_bytes(text)).hexdigest() != v["check"]:
            return "_error=" + quote("bad push: check")
        return {"zero": "_error=0", "none": "a=1", "message": "_error=" + quote("The table is closed")}.get(
            mode, "_error=0;")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if len(sys.argv) > 4 and sys.argv[2] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
