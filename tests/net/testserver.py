#!/usr/bin/env python3
"""A small HTTPS (or HTTP) server on a free loopback port for the network tests.

Usage: testserver.py DIR [--plain] [--lifetime S]

On start it makes a self-signed certificate with openssl in DIR (cert.pem,
key.pem; names "net.test", "*.net.test" and "*.srvN.net.test" for N = 1..12,
and "localhost") unless one is there, then prints "PORT n" on stdout.
Every request is recorded: its line "N METHOD PATH HOST LENGTH" is appended to
DIR/requests.log and its body written to DIR/req-N.body. The reply depends on
the path's last part (query ignored):
  /ok          "retval=ok" and the request's length
  /echo        the request body as it came
  /file/NAME   the bytes of DIR/NAME (a reply the test prepared: scrambled,
               malformed, one byte over, ...)
  /status/N    status N with the body "status N"
  /redirect    302 to https://elsewhere.invalid/ok, body "moved"
  /slow/S      waits S seconds (at most 30), then "retval=ok"
  /truncated   announces 100 bytes, sends 10 and closes
  /big/N       N bytes of "x" (at most 8 MiB)
  /VekMarrowbyServlet/...  the bytes of DIR/update.reply, else "retval=ok"
  anything else 404
The server ends when its standard input closes or after --lifetime seconds.
"""
import http.server
import os
import ssl
import subprocess
import sys
import threading
import time

ROOT = None
LOCK = threading.Lock()
COUNT = [0]


def make_cert(d):
    cert, key = os.path.join(d, "cert.pem"), os.path.join(d, "key.pem")
    if os.path.exists(cert) and os.path.exists(key):
        return cert, key
    names = ["DNS:net.test", "DNS:*.net.test", "DNS:localhost", "IP:127.0.0.1"]
    names += ["DNS:*.srv%d.net.test" % n for n in range(1, 13)]
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=net.test",
         "-addext", "subjectAltName=" + ",".join(names),
         "-addext", "basicConstraints=critical,CA:TRUE"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        with LOCK:
            COUNT[0] += 1
            n = COUNT[0]
            with open(os.path.join(ROOT, "req-%d.body" % n), "wb") as f:
                f.write(body)
            with open(os.path.join(ROOT, "requests.log"), "a") as f:
                f.write("%d %s %s %s %d\n" % (n, self.command, self.path,
                                              self.headers.get("Host", "-"), len(body)))

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Content-Type", "text/plain")
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(min(length, 16 << 20)) if length > 0 else b""
        self.record(body)
        path = self.path.split("?", 1)[0]
        parts = [p for p in path.split("/") if p]
        head = parts[0] if parts else ""
        arg = parts[1] if len(parts) > 1 else ""
        if head == "ok":
            self.reply(200, b"retval=ok&length=%d" % len(body))
        elif head == "echo":
            self.reply(200, body)
        elif head == "file" and arg and "/" not in arg and not arg.startswith("."):
            try:
                with open(os.path.join(ROOT, arg), "rb") as f:
                    self.reply(200, f.read())
            except OSError:
                self.reply(404, b"no such file")
        elif head == "status" and arg.isdigit():
            self.reply(int(arg), b"status " + arg.encode())
        elif head == "redirect":
            self.reply(302, b"moved", [("Location", "https://elsewhere.invalid/ok")])
        elif head == "slow":
            time.sleep(min(float(arg or "1"), 30.0))
            self.reply(200, b"retval=ok")
        elif head == "truncated":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"retval=ok&")
            self.wfile.flush()
            self.close_connection = True
        elif head == "VekMarrowbyServlet":
            try:
                with open(os.path.join(ROOT, "update.reply"), "rb") as f:
                    self.reply(200, f.read())
            except OSError:
                self.reply(200, b"retval=ok")
        elif head == "big" and arg.isdigit():
            self.reply(200, b"x" * min(int(arg), 8 << 20))
        else:
            self.reply(404, b"not found")

    do_GET = handle_any
    do_POST = handle_any
    do_PUT = handle_any


def main():
    global ROOT
    args = sys.argv[1:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    ROOT = os.path.abspath(args[0])
    plain = "--plain" in args
    lifetime = 120.0
    if "--lifetime" in args:
        lifetime = float(args[args.index("--lifetime") + 1])
    os.makedirs(ROOT, exist_ok=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if not plain:
        cert, key = make_cert(ROOT)
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)

    def stop_on_eof():
        try:
            sys.stdin.read()
        except Exception:
            pass
        server.shutdown()

    threading.Thread(target=stop_on_eof, daemon=True).start()
    timer = threading.Timer(lifetime, server.shutdown)
    timer.daemon = True
    timer.start()
    server.serve_forever(poll_interval=0.05)
    return 0


if __name__ == "__main__":
    sys.exit(main())
