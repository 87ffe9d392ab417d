#!/usr/bin/python3
"""Reads mail messages with Python's email parser, for the tests of the MIME writer.

Usage: mime_read.py FILE...

Prints one JSON list, one entry per file: the addresses of From, Reply-To and
To as [display name, address] pairs (To also as the legacy reader gives them), the subject, one entry per leaf part
(type, file name, decoded text for text parts, size and sha256 of the decoded
bytes), the parser's defects (the message's, its headers' and its parts'),
the longest line in octets without its CRLF, and whether a CR or LF stands
alone.
"""
import email
import email.header
import email.policy
import email.utils
import hashlib
import json
import re
import sys


def addresses(msg, name, defects):
    header = msg[name]
    if header is None:
        return None
    defects.extend("%s: %s" % (name, d) for d in header.defects)
    return [[a.display_name, a.addr_spec] for a in header.addresses]


def addresses_rfc2047(raw_msg, name):
    """The legacy reader: it drops the blanks between adjacent encoded words
    of a display name, as RFC 2047 asks (the other keeps them)."""
    values = raw_msg.get_all(name)
    if values is None:
        return None
    return [[str(email.header.make_header(email.header.decode_header(n))), a]
            for n, a in email.utils.getaddresses(values)]


def read(path):
    raw = open(path, "rb").read()
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    legacy = email.message_from_bytes(raw, policy=email.policy.compat32)
    defects = [str(d) for d in msg.defects]
    entry = {
        "from": addresses(msg, "From", defects),
        "reply_to": addresses(msg, "Reply-To", defects),
        "to": addresses(msg, "To", defects),
        "to_rfc2047": addresses_rfc2047(legacy, "To"),
        "subject": str(msg["Subject"]) if msg["Subject"] is not None else None,
        "parts": [],
    }
    for part in msg.walk():
        defects.extend(str(d) for d in part.defects if part is not msg)
        if part.is_multipart():
            continue
        data = part.get_payload(decode=True) or b""
        item = {
            "type": part.get_content_type(),
            "filename": part.get_filename(),
            "name": part.get_param("name"),
            "size": len(data),
            "sha256": hashlib.sha256(data).hexdigest(),
        }
        if isinstance(item["name"], tuple):
            item["name"] = email.utils.collapse_rfc2231_value(item["name"])
        if part.get_content_maintype() == "text" and part.get_filename() is None:
            item["text"] = data.decode(part.get_content_charset() or "ascii", "replace")
        entry["parts"].append(item)
    lines = raw.split(b"\r\n")
    entry["longest"] = max(len(line) for line in lines)
    entry["bare_cr_lf"] = any(b"\r" in line or b"\n" in line for line in lines)
    entry["defects"] = defects
    return entry


print(json.dumps([read(p) for p in sys.argv[1:]], ensure_ascii=False))
