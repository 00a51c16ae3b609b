#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Stands for many network video devices on 127.0.0.1, for the tool's tests.

Serves the device texts of a folder, one device per path, on one or more
ports, over HTTP and (with --tls) HTTPS, and the faults devices really have.
Prints one JSON line with its ports on standard output, then serves until
standard input ends (the test closes it, or dies).

Paths (every device path also works as /portN/... on any port):
  /files/NAME           the bytes of ROOT/NAME, with a Content-Length
  /chunked/NAME         the same, in chunked transfer coding
  /basic/NAME           NAME behind Basic authentication (--user, --password)
  /digest/NAME          NAME behind Digest authentication (MD5, qop=auth)
  /slow/MS/NAME         NAME after MS milliseconds
  /status/CODE          an empty response with that status
  /flaky/N/NAME         the connection ends without an answer the first N times
                        this exact path (query included) is asked for, then NAME
  /cut                  Content-Length 1000, 500 bytes, then the connection ends
  /chunked-cut          two chunks, then the connection ends mid-body
  /huge                 16 MiB and one byte (Content-Length)
  /huge-chunked         16 MiB and one byte, chunked
  /loop                 302 to itself, forever
  /hops/N/NAME          N redirects (relative Location), then NAME
  /to-file              302 to file:///etc/passwd
  /utf16/NAME           NAME in UTF-16LE with a byte order mark
  http://ANY/PATH       a request through a proxy: PATH as above
Every response waits --delay-ms first.  The "refused" port of the JSON line
was bound and closed, so connecting to it is refused.
"""
import argparse
import base64
import hashlib
import http.server
import json
import os
import secrets
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

HUGE = 16 * 1024 * 1024 + 1
REALM = "nimbrel-simulator"


def make_tls(folder):
    """A certificate authority and a certificate for localhost signed by it."""
    ca_key, ca = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, cert = (os.path.join(folder, n) for n in ("localhost.key", "localhost.csr", "localhost.pem"))
    ext = os.path.join(folder, "localhost.ext")
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "check": True}
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key,
                    "-out", ca, "-days", "2", "-subj", "/CN=Nimbrel test authority",
                    "-addext", "basicConstraints=critical,CA:TRUE",
                    "-addext", "keyUsage=critical,keyCertSign,cRLSign"], **quiet)
    subprocess.run(["openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
                    "-subj", "/CN=localhost"], **quiet)
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n")
    subprocess.run(["openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key,
                    "-CAcreateserial", "-out", cert, "-days", "2", "-extfile", ext], **quiet)
    return ca, cert, key


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "DeviceSimulator"
    sys_version = ""

    def log_message(self, *args):
        pass

    def send_body(self, body, status=200, chunked=False, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        for name, value in headers:
            self.send_header(name, value)
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            step = 4096
            for i in range(0, len(body), step):
                part = body[i:i + step]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    def file_bytes(self, name):
        path = os.path.join(self.server.options.root, os.path.basename(urllib.parse.unquote(name)))
        try:
            with open(path, "rb") as f:
                return f.read()
        except OSError:
            return None

    def serve_file(self, name, chunked=False, transform=None):
        body = self.file_bytes(name)
        if body is None:
            self.send_body(b"", 404)
            return
        if transform:
            body = transform(body)
        self.send_body(body, chunked=chunked)

    def challenge(self, scheme):
        if scheme == "Basic":
            value = 'Basic realm="%s"' % REALM
        else:
            value = 'Digest realm="%s", qop="auth", nonce="%s", algorithm=MD5' % (
                REALM, secrets.token_hex(16))
        self.send_body(b"", 401, headers=[("WWW-Authenticate", value)])

    def authorized(self, scheme):
        given = self.headers.get("Authorization", "")
        options = self.server.options
        if scheme == "Basic":
            expected = base64.b64encode(("%s:%s" % (options.user, options.password)).encode()).decode()
            return given == "Basic " + expected
        if not given.startswith("Digest "):
            return False
        fields = {}
        for part in given[7:].split(","):
            key, _, value = part.strip().partition("=")
            fields[key] = value.strip('"')
        md5 = lambda text: hashlib.md5(text.encode()).hexdigest()
        ha1 = md5("%s:%s:%s" % (options.user, REALM, options.password))
        ha2 = md5("GET:%s" % fields.get("uri", ""))
        want = md5(":".join([ha1, fields.get("nonce", ""), fields.get("nc", ""),
                             fields.get("cnonce", ""), fields.get("qop", ""), ha2]))
        return fields.get("username") == options.user and fields.get("response") == want

    def do_GET(self):
        delay = self.server.options.delay_ms
        if delay:
            time.sleep(delay / 1000.0)
        target = self.path
        if target.startswith("http://"):  # through a proxy
            target = "/" + target.split("/", 3)[3] if target.count("/") >= 3 else "/"
        parts = target.split("?")[0].split("/")[1:]
        if parts and parts[0].startswith("port") and parts[0][4:].isdigit():
            parts = parts[1:]
        kind, rest = (parts[0], parts[1:]) if parts else ("", [])
        name = "/".join(rest)
        if kind == "files":
            self.serve_file(name)
        elif kind == "chunked":
            self.serve_file(name, chunked=True)
        elif kind in ("basic", "digest"):
            scheme = kind.capitalize()
            if self.authorized(scheme):
                self.serve_file(name)
            else:
                self.challenge(scheme)
        elif kind == "slow":
            time.sleep(int(rest[0]) / 1000.0)
            self.serve_file("/".join(rest[1:]))
        elif kind == "status":
            self.send_body(b"", int(rest[0]))
        elif kind == "flaky":
            with self.server.lock:
                asked = self.server.asked.get(self.path, 0)
                self.server.asked[self.path] = asked + 1
            if asked < int(rest[0]):
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
            else:
                self.serve_file("/".join(rest[1:]))
        elif kind == "cut":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"Model=" + b"x" * 494)
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
        elif kind == "chunked-cut":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            self.wfile.write(b"100\r\n" + b"x" * 256 + b"\r\n200\r\n" + b"y" * 100)
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
        elif kind == "huge":
            self.send_body(b"a" * HUGE)
        elif kind == "huge-chunked":
            self.send_body(b"a" * HUGE, chunked=True)
        elif kind == "loop":
            self.send_body(b"", 302, headers=[("Location", "/loop")])
        elif kind == "hops":
            left = int(rest[0])
            if left == 0:
                self.serve_file("/".join(rest[1:]))
            else:
                self.send_body(b"", 302, headers=[("Location", "../%d/%s" % (left - 1, "/".join(rest[1:])))])
        elif kind == "to-file":
            self.send_body(b"", 302, headers=[("Location", "file:///etc/passwd")])
        elif kind == "utf16":
            self.serve_file(name, transform=lambda b: b"\xff\xfe" + b.decode("latin-1").encode("utf-16-le"))
        else:
            self.send_body(b"", 404)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    lock = threading.Lock()
    asked = {}  # /flaky/ paths: how often each was asked for, on every port
    request_queue_size = 256
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="folder of device texts")
    parser.add_argument("--user", default="admin")
    parser.add_argument("--password", default="")
    parser.add_argument("--delay-ms", type=int, default=0)
    parser.add_argument("--ports", type=int, default=1, help="plain HTTP ports")
    parser.add_argument("--tls", help="make a certificate authority and a localhost certificate here")
    options = parser.parse_args()
    if not options.password:
        options.password = os.environ.get("SIMULATOR_PASSWORD", "")

    servers = []
    for _ in range(options.ports):
        server = Server(("127.0.0.1", 0), Handler)
        server.options = options
        servers.append(server)
    report = {"http": [s.server_address[1] for s in servers]}
    if options.tls:
        ca, cert, key = make_tls(options.tls)
        server = Server(("127.0.0.1", 0), Handler)
        server.options = options
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        servers.append(server)
        report["https"] = server.server_address[1]
        report["ca"] = ca
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    report["refused"] = closed.getsockname()[1]
    closed.close()
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print(json.dumps(report), flush=True)
    sys.stdin.read()  # until the test closes it


if __name__ == "__main__":
    main()
