#!/usr/bin/env python3
"""A stand-in ad server on a loopback port, for the ad panel's tests.

  ad_server.py FOLDER

Prints its port on the first line of standard output once it listens.

  /<name>     the file FOLDER/<name> as image/svg+xml, or 404 when there is none
  /silent     accepts the request and never answers
  /big        a valid definition padded to 1 MB with a comment
"""
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

FOLDER = os.path.abspath(sys.argv[1])
BIG = (b'<svg xmlns="http://www.w3.org/2000/svg"><!--' + b"x" * (1 << 20) +
       b'--><g id="AdDefinition" data-ad-type="custom"><rect width="300" height="250"/></g></svg>')


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, body, status=200):
        self.send_response(status)
        self.send_header("Content-Type", "image/svg+xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        name = urlsplit(self.path).path.strip("/")
        if name == "silent":
            time.sleep(60)
            return
        if name == "big":
            return self.answer(BIG)
        path = os.path.join(FOLDER, name)
        if "/" in name or not os.path.isfile(path):
            return self.answer(b"not here", status=404)
        with open(path, "rb") as f:
            return self.answer(f.read())


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
