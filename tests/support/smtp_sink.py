#!/usr/bin/python3
"""An SMTP sink for the tests, on 127.0.0.1 and a free port (or --port).

Usage: smtp_sink.py FOLDER [--port N] [--user U --password P] [--tls] [--refuse ADDR]...

Prints the port on the first line of its output, then one line per event:
"CONNECT", "CMD STARTTLS", "CMD AUTH", "AUTH OK <user>", "AUTH FAIL <user>",
"MAIL <from>", "RCPT <to>", "REFUSE <to>", "NOOP", "MESSAGE <n>". Message n is kept raw in FOLDER/n.eml,
with FOLDER/n.json summing it up as Python's email parser reads it: the
envelope, the decoded headers, and one entry per leaf part (type, charset,
file name, decoded text for text parts, size and sha256 of the decoded bytes).

With --user the server offers AUTH and requires it; a refused login answers
535 (handled=False lets the server answer, else the client waits for ever).
Without --tls it offers AUTH in clear and no STARTTLS. With --tls it makes a
self-signed certificate for 127.0.0.1 (openssl) in FOLDER/ca.pem, which the
client is to trust, and requires STARTTLS before anything else. It ends when
its standard input closes.
"""
import argparse
import asyncio
import email
import email.policy
import hashlib
import json
import logging
import os
import ssl
import subprocess
import sys
import threading
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def summary(raw, envelope):
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    headers = []
    for name, value in msg.items():
        headers.append([name, str(value)])
    parts = []
    for part in msg.walk():
        if part.is_multipart():
            parts.append({"type": part.get_content_type(), "multipart": True})
            continue
        data = part.get_payload(decode=True) or b""
        entry = {
            "type": part.get_content_type(),
            "charset": part.get_content_charset(),
            "filename": part.get_filename(),
            "encoding": part.get("Content-Transfer-Encoding", ""),
            "size": len(data),
            "sha256": hashlib.sha256(data).hexdigest(),
        }
        if part.get_content_maintype() == "text" and part.get_filename() is None:
            entry["text"] = data.decode(part.get_content_charset() or "ascii", "replace")
        parts.append(entry)
    return {
        "mail_from": envelope.mail_from,
        "rcpt_tos": envelope.rcpt_tos,
        "headers": headers,
        "defects": [str(d) for d in msg.defects],
        "parts": parts,
    }


class Handler:
    def __init__(self, folder, refuse):
        self.folder = folder
        self.refuse = {a.lower() for a in refuse}
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, options):
        say("MAIL " + address)
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.lower() in self.refuse:
            say("REFUSE " + address)
            return "550 5.1.1 Destinatario rechazado"
        say("RCPT " + address)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_NOOP(self, server, session, envelope, arg):
        say("NOOP")
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        n = self.count
        raw = envelope.original_content or envelope.content
        with open(os.path.join(self.folder, "%d.eml" % n), "wb") as f:
            f.write(raw)
        with open(os.path.join(self.folder, "%d.json" % n), "w", encoding="utf-8") as f:
            json.dump(summary(raw, envelope), f, ensure_ascii=False, indent=1)
        say("MESSAGE %d" % n)
        return "250 Message accepted"


class Authenticator:
    def __init__(self, user, password):
        self.user = user
        self.password = password

    def __call__(self, server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        user = auth_data.login.decode("utf-8", "replace")
        if auth_data.login == self.user.encode() and auth_data.password == self.password.encode():
            say("AUTH OK " + user)
            return AuthResult(success=True)
        say("AUTH FAIL " + user)
        return AuthResult(success=False, handled=False)


class LoggingSMTP(SMTP):
    def connection_made(self, transport):
        # STARTTLS calls it again for the same session.
        if self._original_transport is None:
            say("CONNECT")
        super().connection_made(transport)

    async def smtp_STARTTLS(self, arg):
        say("CMD STARTTLS")
        return await super().smtp_STARTTLS(arg)

    async def smtp_AUTH(self, arg):
        say("CMD AUTH")
        return await super().smtp_AUTH(arg)


def make_certificate(folder):
    cert = os.path.join(folder, "ca.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1",
         "-addext", "basicConstraints=critical,CA:TRUE"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    warnings.simplefilter("ignore")
    logging.disable(logging.CRITICAL)

    handler = Handler(args.folder, args.refuse)
    kwargs = dict(hostname="sink.local", decode_data=False, enable_SMTPUTF8=False)
    if args.tls:
        kwargs.update(tls_context=make_certificate(args.folder), require_starttls=True)
    if args.user is not None:
        kwargs.update(auth_required=True, auth_require_tls=args.tls,
                      authenticator=Authenticator(args.user, args.password))

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(lambda: LoggingSMTP(handler, loop=loop, **kwargs), "127.0.0.1", args.port))
    say(str(server.sockets[0].getsockname()[1]))

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    loop.run_forever()


if __name__ == "__main__":
    main()
