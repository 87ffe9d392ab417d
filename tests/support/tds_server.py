#!/usr/bin/python3
"""A SQL Server that refuses every login, for the tests, on 127.0.0.1 and a free port.

Usage: tds_server.py MODE

It speaks as much of TDS as a client needs to log in: it answers the
pre-login packet (no encryption on offer) and then the login packet with the
server's error messages and a final DONE with its error bit. MODE picks the
messages:
  login  18456 "Login failed for user '<user>'." (a wrong user or password)
  base   4060 "Cannot open database "<db>" requested by the login. The login
         failed." followed by 18456 (a database that does not exist), as the
         server sends them.
Prints the port on the first line, then "PRELOGIN" and "LOGIN <user> <db>"
as they come. It ends when its standard input closes.
"""
import socket
import struct
import sys
import threading


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def read_packet(conn):
    """One whole message (its packets joined): (type, payload), or None at the end."""
    payload = b""
    kind = None
    while True:
        head = b""
        while len(head) < 8:
            part = conn.recv(8 - len(head))
            if not part:
                return None
            head += part
        kind, status, length = head[0], head[1], struct.unpack(">H", head[2:4])[0]
        body = b""
        while len(body) < length - 8:
            part = conn.recv(length - 8 - len(body))
            if not part:
                return None
            body += part
        payload += body
        if status & 0x01:
            return kind, payload


def send_packet(conn, kind, payload):
    conn.sendall(struct.pack(">BBHHBB", kind, 0x01, len(payload) + 8, 0, 1, 0) + payload)


def prelogin_answer():
    # VERSION 15.0.2000.0, ENCRYPTION not supported, INSTOPT, THREADID, MARS off.
    options = [(0x00, bytes([15, 0, 0x07, 0xD0, 0, 0])), (0x01, b"\x02"), (0x02, b"\x00"),
               (0x03, b""), (0x04, b"\x00")]
    offset = len(options) * 5 + 1
    head, data = b"", b""
    for token, value in options:
        head += struct.pack(">BHH", token, offset + len(data), len(value))
        data += value
    return head + b"\xff" + data


def ucs2(text):
    return text.encode("utf-16-le")


def error_token(number, state, severity, text):
    body = struct.pack("<iBB", number, state, severity)
    body += struct.pack("<H", len(text)) + ucs2(text)
    body += struct.pack("<B", len("TRESQUEL")) + ucs2("TRESQUEL")
    body += struct.pack("<B", 0)
    body += struct.pack("<i", 1)
    return b"\xaa" + struct.pack("<H", len(body)) + body


def login_fields(payload):
    """User name and database of a LOGIN7 payload."""
    def field(at):
        offset, count = struct.unpack("<HH", payload[at:at + 4])
        return payload[offset:offset + 2 * count].decode("utf-16-le", "replace")
    # After the fixed part (36 bytes): host name, user name, password, app,
    # server, extension, library, language, database.
    return field(36 + 4), field(36 + 32)


def serve(conn, mode):
    with conn:
        message = read_packet(conn)
        if not message or message[0] != 0x12:
            return
        say("PRELOGIN")
        send_packet(conn, 0x04, prelogin_answer())
        message = read_packet(conn)
        if not message or message[0] != 0x10:
            return
        user, database = login_fields(message[1])
        say("LOGIN %s %s" % (user, database))
        tokens = b""
        if mode == "base":
            tokens += error_token(4060, 1, 11, 'Cannot open database "%s" requested by the login. '
                                  'The login failed.' % database)
        tokens += error_token(18456, 1, 14, "Login failed for user '%s'." % user)
        tokens += b"\xfd" + struct.pack("<HHQ", 0x0002, 0, 0)
        send_packet(conn, 0x04, tokens)
        try:
            conn.recv(1)
        except OSError:
            pass


def main():
    mode = sys.argv[1]
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(5)
    say(str(server.getsockname()[1]))

    def accept():
        while True:
            try:
                conn, _ = server.accept()
            except OSError:
                return
            conn.settimeout(30)
            threading.Thread(target=serve, args=(conn, mode), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()
