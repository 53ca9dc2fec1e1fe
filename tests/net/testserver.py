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
  /endless     status 200 and "x" without end (for at most 60 seconds), no length
  /VekMarrowbyServlet/...  the bytes of DIR/update.reply, else "retval=ok"
  /VekLeaderBoard1Servlet/...  the bytes of DIR/scores.reply, else "retval=ok"
  /VekTellAFriendServer/...  a body beginning "action=tellfriend" (the send):
               the bytes of DIR/tellfriend.reply, else "retval=ok&mailsent=1";
               any other (the scrambled check): DIR/tellfriend.check, else
               "retval=ok&check=ok&sendurl=www.net.test"
  /lobby       a multi-player lobby: the messages behind "&data=" in the body
               (wire form: int16 length = data + 6, int16 type, int16 second
               value, int16 first value, data; little-endian) echoed behind
               "retval=ok&data="
  /lobby/join  the same, then a joined message (type 0x2004) naming the TCP
               route: int32 0, "127.0.0.1", int32 port, 0, 0, 0, int32 0 values,
               int64 0x1122334455667788, int32 0, int64 the player id
  anything else 404
The TCP route (a plain socket on another loopback port) takes a 24-byte hello,
then messages in wire form; it echoes the hello and every message, each sent
in two parts 30 ms apart. A message of type 0x7fff is answered by a packet
announcing 2063 bytes. It logs "hello PLAYER V1 V2" and "message TYPE V1 V2
LENGTH" lines to DIR/tcp.log.
The server ends when its standard input closes or after --lifetime seconds.
"""
import http.server
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time

ROOT = None
LOCK = threading.Lock()
COUNT = [0]
TCP_PORT = [0]


def wire(mtype, v1, v2, data=b""):
    return struct.pack("<hhhh", len(data) + 6, mtype, v2, v1) + data


def read_messages(data):
    """(type, v1, v2, data) of each whole message in wire form, in order."""
    out, pos = [], 0
    while pos + 8 <= len(data):
        length, mtype, v2, v1 = struct.unpack_from("<Hhhh", data, pos)
        if length < 6 or pos + length + 2 > len(data):
            break
        out.append((mtype, v1, v2, data[pos + 8:pos + length + 2]))
        pos += length + 2
    return out


def lobby_reply(body, join):
    data = body.split(b"&data=", 1)[1] if b"&data=" in body else b""
    reply = b"retval=ok&data="
    for mtype, v1, v2, d in read_messages(data):
        reply += wire(mtype, v1, v2, d)
    if join:
        player = 0
        for field in body.split(b"&data=", 1)[0].split(b"&"):
            if field.startswith(b"player="):
                player = int(field[7:] or b"0")
        joined = struct.pack("<i", 0) + b"127.0.0.1\0"
        joined += struct.pack("<iiiii", TCP_PORT[0], 0, 0, 0, 0)
        joined += struct.pack("<qiq", 0x1122334455667788, 0, player)
        reply += wire(0x2004, 0, 0, joined)
    return reply


def recv_exactly(conn, n):
    data = b""
    while len(data) < n:
        part = conn.recv(n - len(data))
        if not part:
            return None
        data += part
    return data


def tcp_log(line):
    with LOCK:
        with open(os.path.join(ROOT, "tcp.log"), "a") as f:
            f.write(line + "\n")


def send_split(conn, data):
    half = max(1, len(data) // 2)
    conn.sendall(data[:half])
    time.sleep(0.03)
    conn.sendall(data[half:])


def tcp_client(conn):
    try:
        tcp_exchange(conn)
    except OSError:
        pass  # the client went away
    finally:
        conn.close()


def tcp_exchange(conn):
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    hello = recv_exactly(conn, 24)
    if hello is None:
        return
    length, mtype, v2, player, h1, h2 = struct.unpack("<hhhhqq", hello)
    tcp_log("hello %d %d %d" % (player, h1, h2))
    send_split(conn, hello)
    while True:
        head = recv_exactly(conn, 8)
        if head is None:
            return
        length, mtype, v2, v1 = struct.unpack("<Hhhh", head)
        data = recv_exactly(conn, max(0, length - 6))
        if data is None:
            return
        tcp_log("message 0x%04x %d %d %d" % (mtype & 0xFFFF, v1, v2, len(data)))
        if mtype == 0x7FFF:
            send_split(conn, struct.pack("<H", 2063) + b"\0" * 2063)
        else:
            send_split(conn, wire(mtype, v1, v2, data))


def tcp_serve(listener):
    while True:
        try:
            conn, _ = listener.accept()
        except OSError:
            return
        threading.Thread(target=tcp_client, args=(conn,), daemon=True).start()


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
        elif head == "VekLeaderBoard1Servlet":
            try:
                with open(os.path.join(ROOT, "scores.reply"), "rb") as f:
                    self.reply(200, f.read())
            except OSError:
                self.reply(200, b"retval=ok")
        elif head == "VekTellAFriendServer":
            send = body.startswith(b"action=tellfriend")
            name, default = (("tellfriend.reply", b"retval=ok&mailsent=1") if send else
                             ("tellfriend.check", b"retval=ok&check=ok&sendurl=www.net.test"))
            try:
                with open(os.path.join(ROOT, name), "rb") as f:
                    self.reply(200, f.read())
            except OSError:
                self.reply(200, default)
        elif head == "lobby":
            self.reply(200, lobby_reply(body, arg == "join"))
        elif head == "big" and arg.isdigit():
            self.reply(200, b"x" * min(int(arg), 8 << 20))
        elif head == "endless":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            end = time.time() + 60
            try:
                while time.time() < end:
                    self.wfile.write(b"x" * 65536)
            except OSError:
                pass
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
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    TCP_PORT[0] = listener.getsockname()[1]
    threading.Thread(target=tcp_serve, args=(listener,), daemon=True).start()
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
