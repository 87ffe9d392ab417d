#!/usr/bin/python3
"""An FTP server for the tests, on 127.0.0.1 and a free port.

Usage: ftp_server.py ROOT USER PASSWORD [--no-mlsd] [--fail-first-stor NAME]
                     [--stall-list] [--no-rename-over] [--no-rename-to NAME]
                     [--perm PERM] [--stop-upload-at BYTES --stop-how die|stall]
                     [--size ok|none|lie] [--locked]

--fail-first-stor NAME refuses the first upload of NAME (or of a temporary
name that begins with NAME). With --no-rename-over a rename onto an existing
file is refused, as some servers do; --no-rename-to NAME refuses every rename
onto NAME. --perm gives the account pyftpdlib's rights (all of them unless
given: "elradmw" cannot rename, "elramw" can neither rename nor delete).

--stop-upload-at BYTES stops the first upload once that many bytes of it are
on disk: "die" ends the server at once (as a killed one), "stall" stops
reading its data for good while the server goes on answering commands.

With --locked an existing file (but a "*.part") can be neither deleted,
overwritten nor renamed over, as a file another program holds open.

--size none answers SIZE with 502, as a server without it; --size lie
answers a size 7 bytes larger than the file's (listings stay true).

Names steer faults of one upload, once for each name (a temporary name
"<name>.<hex>.part" counts as its <name>):
  "pierde-stor*", "pierde-rnto*", "pierde-dele*": the server carries the
  command out (the whole file stored, the rename or the deletion done) and
  drops the connection instead of its reply;
  "lleno-*": the upload stops at 1000 bytes with "452", what came is kept.

With --stall-list a listing (LIST, MLSD, NLST) gets no answer at all: the
server stalls as a hung one does, and the client must stop waiting by itself.

Prints the port on the first line of its output, then one line per event:
"CONNECT", "LOGIN <user>", "CMD <command>" (the command word alone, never an
argument). It ends when its standard input closes, so it never outlives the
test that started it.
"""
import argparse
import logging
import os
import re
import socket
import stat
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


class FileModeFS(AbstractedFS):
    """MLSD's perm fact also tells a file its owner may not write."""

    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        for name in listing:
            own = perms
            try:
                st = os.stat(os.path.join(basedir, name))
                if not stat.S_ISDIR(st.st_mode) and not st.st_mode & stat.S_IWUSR:
                    own = perms.replace("w", "").replace("a", "")
            except OSError:
                pass
            yield from super().format_mlsx(basedir, [name], own, facts, ignore_err)


FULL_AT = 1000
_faults_done = set()


def fault_key(kind, path):
    """The name a fault `kind` is due on (it counts once it hit), or None."""
    name = re.sub(r"\.[0-9a-f]{8}\.part$", "", os.path.basename(path or ""))
    if not name.startswith(kind) or name in _faults_done:
        return None
    return name


class StoppingDTPHandler(DTPHandler):
    """Stops the first upload that reaches stop_at bytes (see --stop-upload-at),
    and an upload whose name asks for a full disk (see above)."""

    stop_at = None
    stop_how = None

    def handle_read(self):
        if getattr(self.cmd_channel, "full_left", None) is not None:
            try:
                chunk = self.recv(self.ac_in_buffer_size)
            except Exception:
                return super().handle_read()
            left = self.cmd_channel.full_left
            self.file_obj.write(chunk[:left])
            self.cmd_channel.full_left = left - min(left, len(chunk))
            if self.cmd_channel.full_left == 0 or not chunk:
                self.cmd_channel.full_left = None
                _faults_done.add(self.cmd_channel.full_key)
                self._resp = ("452 No queda espacio en el disco.", logging.warning)
                self.close()
            return
        super().handle_read()
        cls = StoppingDTPHandler
        if cls.stop_at is None or self.tot_bytes_received < cls.stop_at:
            return
        cls.stop_at = None
        self.file_obj.flush()
        if cls.stop_how == "die":
            os._exit(0)
        self.del_channel()

    handle_read_event = handle_read  # the loop calls this name


class Handler(FTPHandler):
    abstracted_fs = FileModeFS
    dtp_handler = StoppingDTPHandler

    def on_connect(self):
        say("CONNECT")

    def on_login(self, username):
        say("LOGIN " + username)

    fail_first_stor = None
    size_mode = "ok"
    full_left = None
    full_key = None
    drop_reply = None

    def ftp_SIZE(self, path):
        if type(self).size_mode == "none":
            self.respond("502 Comando no implementado.")
            return
        if type(self).size_mode == "lie" and os.path.isfile(path):
            self.respond("213 %d" % (os.path.getsize(path) + 7))
            return
        return super().ftp_SIZE(path)

    def respond(self, resp, logfun=logging.debug):
        # A command that carried a lost-reply fault: done, and no reply.
        if self.drop_reply and resp[:1] == "2":
            _faults_done.add(self.drop_reply)
            self.drop_reply = None
            say("DROP")
            # Cut at once, whatever the caller does next with the channel.
            try:
                self.socket.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            self.ioloop.call_later(0, self.close, _errback=self.handle_error)
            return
        if resp[:1] in "45":
            self.drop_reply = None
        return super().respond(resp, logfun)

    locked = False

    def is_locked(self, path):
        return type(self).locked and os.path.isfile(path) and not path.endswith(".part")

    def ftp_DELE(self, path):
        if self.is_locked(path):
            self.respond("550 El archivo está en uso.")
            return
        return super().ftp_DELE(path)

    def ftp_STOR(self, file, mode="w"):
        if self.is_locked(file):
            self.respond("550 El archivo está en uso.")
            return
        # The first upload of the named file is refused, as a server that
        # fails once would.
        cls = type(self)
        if cls.fail_first_stor and os.path.basename(file).startswith(cls.fail_first_stor):
            cls.fail_first_stor = None
            self.respond("550 No se pudo escribir el archivo.")
            return
        return super().ftp_STOR(file, mode)

    no_rename_over = False

    no_rename_to = None

    def ftp_RNTO(self, path):
        cls = type(self)
        if self.is_locked(path):
            self._rnfr = None
            self.respond("550 El archivo está en uso.")
            return
        if (cls.no_rename_over and os.path.exists(path)) or os.path.basename(path) == cls.no_rename_to:
            self._rnfr = None
            self.respond("550 El archivo ya existe.")
            return
        return super().ftp_RNTO(path)

    stall_list = False

    def pre_process_command(self, line, cmd, arg):
        say("CMD " + cmd)
        self.drop_reply = None
        if cmd in ("STOR", "RNTO", "DELE"):
            self.drop_reply = fault_key("pierde-" + cmd.lower(), arg)
        if cmd == "STOR":
            self.full_key = fault_key("lleno-", arg)
            self.full_left = FULL_AT if self.full_key else None
        if type(self).stall_list and cmd in ("LIST", "MLSD", "NLST"):
            return
        return super().pre_process_command(line, cmd, arg)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--fail-first-stor", default=None)
    parser.add_argument("--stall-list", action="store_true")
    parser.add_argument("--no-rename-over", action="store_true")
    parser.add_argument("--no-rename-to", default=None)
    parser.add_argument("--perm", default="elradfmwMT")
    parser.add_argument("--stop-upload-at", type=int, default=None)
    parser.add_argument("--stop-how", choices=("die", "stall"), default="die")
    parser.add_argument("--locked", action="store_true")
    parser.add_argument("--size", choices=("ok", "none", "lie"), default="ok")
    args = parser.parse_args()

    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm=args.perm)
    handler = Handler
    handler.authorizer = authorizer
    handler.banner = "Servidor de prueba listo."
    handler.auth_failed_timeout = 0.1
    handler.fail_first_stor = args.fail_first_stor
    handler.stall_list = args.stall_list
    handler.no_rename_over = args.no_rename_over
    handler.no_rename_to = args.no_rename_to
    handler.size_mode = args.size
    handler.locked = args.locked
    StoppingDTPHandler.stop_at = args.stop_upload_at
    StoppingDTPHandler.stop_how = args.stop_how
    if args.no_mlsd:
        cmds = dict(FTPHandler.proto_cmds)
        cmds.pop("MLSD", None)
        cmds.pop("MLST", None)
        handler.proto_cmds = cmds
    server = FTPServer(("127.0.0.1", 0), handler)
    say(str(server.address[1]))

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
