#!/usr/bin/python3
"""An FTP server for the tests, on 127.0.0.1 and a free port.

Usage: ftp_server.py ROOT USER PASSWORD [--no-mlsd] [--fail-first-stor NAME]
                     [--stall-list] [--no-rename-over] [--no-rename-to NAME]
                     [--perm PERM] [--stop-upload-at BYTES --stop-how die|stall]

--fail-first-stor NAME refuses the first upload of NAME (or of a temporary
name that begins with NAME). With --no-rename-over a rename onto an existing
file is refused, as some servers do; --no-rename-to NAME refuses every rename
onto NAME. --perm gives the account pyftpdlib's rights (all of them unless
given: "elradmw" cannot rename, "elramw" can neither rename nor delete).

--stop-upload-at BYTES stops the first upload once that many bytes of it are
on disk: "die" ends the server at once (as a killed one), "stall" stops
reading its data for good while the server goes on answering commands.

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


class StoppingDTPHandler(DTPHandler):
    """Stops the first upload that reaches stop_at bytes (see --stop-upload-at)."""

    stop_at = None
    stop_how = None

    def handle_read(self):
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

    def ftp_STOR(self, file, mode="w"):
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
        if (cls.no_rename_over and os.path.exists(path)) or os.path.basename(path) == cls.no_rename_to:
            self._rnfr = None
            self.respond("550 El archivo ya existe.")
            return
        return super().ftp_RNTO(path)

    stall_list = False

    def pre_process_command(self, line, cmd, arg):
        say("CMD " + cmd)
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
