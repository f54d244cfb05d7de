#!/usr/bin/env python3
"""Turns a WOFF 1 font file back into the TrueType file it was packed from.

Usage: woff_to_ttf.py IN.woff OUT.ttf

Every table comes out byte for byte as it went in (inflated when the packer compressed it), in the
order and with the checksums the WOFF directory records, so the result is an unmodified copy of the
face. Only the Python standard library is used.
"""
import struct
import sys
import zlib

WOFF_SIGNATURE = 0x774F4646  # "wOFF"
HEADER_SIZE = 44
ENTRY_SIZE = 20
SFNT_HEADER_SIZE = 12
SFNT_ENTRY_SIZE = 16


class WoffError(Exception):
    pass


def pad4(length):
    return (length + 3) & ~3


def read_tables(data):
    if len(data) < HEADER_SIZE:
        raise WoffError("file shorter than the WOFF header")
    (signature, flavor, length, num_tables, reserved, _total_sfnt, _major, _minor,
     _meta_off, _meta_len, _meta_orig, _priv_off, _priv_len) = struct.unpack(">IIIHHIHHIIIII", data[:HEADER_SIZE])
    if signature != WOFF_SIGNATURE:
        raise WoffError("not a WOFF 1 file")
    if length != len(data):
        raise WoffError("header length %d differs from the file size %d" % (length, len(data)))
    if reserved != 0:
        raise WoffError("reserved header field is not zero")
    if num_tables == 0:
        raise WoffError("no tables")
    directory_end = HEADER_SIZE + num_tables * ENTRY_SIZE
    if directory_end > len(data):
        raise WoffError("table directory runs past the end of the file")
    tables = []
    for i in range(num_tables):
        at = HEADER_SIZE + i * ENTRY_SIZE
        tag, offset, comp_length, orig_length, checksum = struct.unpack(">4sIIII", data[at:at + ENTRY_SIZE])
        if offset < directory_end or offset + comp_length > len(data):
            raise WoffError("table %r lies outside the file" % tag)
        if comp_length > orig_length:
            raise WoffError("table %r is longer packed than unpacked" % tag)
        packed = data[offset:offset + comp_length]
        if comp_length < orig_length:
            try:
                inflater = zlib.decompressobj()
                body = inflater.decompress(packed, orig_length + 1)
            except zlib.error as err:
                raise WoffError("table %r does not inflate: %s" % (tag, err))
            if not inflater.eof or inflater.unconsumed_tail or inflater.unused_data:
                raise WoffError("table %r has data beyond its stream" % tag)
        else:
            body = packed
        if len(body) != orig_length:
            raise WoffError("table %r inflates to %d bytes, not %d" % (tag, len(body), orig_length))
        tables.append((tag, checksum, body))
    return flavor, tables


def sfnt_bytes(flavor, tables):
    count = len(tables)
    power = 1
    entry_selector = 0
    while power * 2 <= count:
        power *= 2
        entry_selector += 1
    search_range = power * 16
    range_shift = count * 16 - search_range
    out = bytearray(struct.pack(">IHHHH", flavor, count, search_range, entry_selector, range_shift))
    offset = SFNT_HEADER_SIZE + count * SFNT_ENTRY_SIZE
    for tag, checksum, body in tables:
        out += struct.pack(">4sIII", tag, checksum, offset, len(body))
        offset += pad4(len(body))
    for _tag, _checksum, body in tables:
        out += body
        out += b"\0" * (pad4(len(body)) - len(body))
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: woff_to_ttf.py IN.woff OUT.ttf\n")
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    try:
        flavor, tables = read_tables(data)
    except WoffError as err:
        sys.stderr.write("woff_to_ttf: %s: %s\n" % (argv[1], err))
        return 1
    with open(argv[2], "wb") as f:
        f.write(sfnt_bytes(flavor, tables))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
