#!/usr/bin/env python3
"""The release zips' names: every name that is not ASCII carries the UTF-8 flag, whatever
the locale the zip is written under, and a zip without it is refused by the check."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "zip-folder")
CENTRAL_ENTRY = b"PK\x01\x02"
LOCAL_ENTRY = b"PK\x03\x04"
UTF8_FLAG = 0x800

NAMES = ["graphic/会話/会話ウィンドウ.bmp", "sound/ドア関係（音人）/open.wav", "manual.txt"]


def central_entries(data):
    """(flags, raw name bytes) of each central directory entry, read from the bytes."""
    entries = []
    at = data.find(CENTRAL_ENTRY)
    while at >= 0:
        flags = struct.unpack_from("<H", data, at + 8)[0]
        name_size, extra_size, comment_size = struct.unpack_from("<HHH", data, at + 28)
        entries.append((flags, data[at + 46:at + 46 + name_size]))
        at = data.find(CENTRAL_ENTRY, at + 46 + name_size + extra_size + comment_size)
    return entries


def run(*arguments):
    # The C locale, as CI and root shells have it: the case where the zip tool drops the flag.
    environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    environment.update(LANG="C", LC_ALL="C")
    return subprocess.run([sys.executable, SCRIPT, *arguments], env=environment,
                          capture_output=True, text=True, encoding="utf-8")


class ZipNames(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.work.name, "カルネラ")
        for name in NAMES:
            path = os.path.join(self.folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(name.encode())
        self.zip = os.path.join(self.work.name, "game.zip")

    def tearDown(self):
        self.work.cleanup()

    def test_every_name_outside_ascii_is_flagged_under_the_c_locale(self):
        result = run(self.folder, self.zip)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.zip, "rb") as f:
            entries = central_entries(f.read())
        names = {raw.decode("utf-8"): flags for flags, raw in entries}
        for name in NAMES:
            self.assertIn("カルネラ/" + name, names)
        for name, flags in names.items():
            if not name.isascii():
                self.assertTrue(flags & UTF8_FLAG, name)
        self.assertIn("カルネラ/sound/ドア関係（音人）/", names)

    def test_a_zip_of_raw_utf8_names_without_the_flag_is_refused(self):
        self.assertEqual(run(self.folder, self.zip).returncode, 0)
        # What the zip tool writes under the C locale: the same bytes, the flag clear.
        with open(self.zip, "rb") as f:
            data = bytearray(f.read())
        for signature, flags_at in ((CENTRAL_ENTRY, 8), (LOCAL_ENTRY, 6)):
            at = data.find(signature)
            while at >= 0:
                flags = struct.unpack_from("<H", data, at + flags_at)[0]
                struct.pack_into("<H", data, at + flags_at, flags & ~UTF8_FLAG)
                at = data.find(signature, at + 4)
        with open(self.zip, "wb") as f:
            f.write(data)
        result = run("--check", self.zip)
        self.assertEqual(result.returncode, 1)
        # Named as a reader without the flag sees them.
        self.assertIn("カルネラ/graphic/会話/会話ウィンドウ.bmp".encode().decode("cp437"),
                      result.stderr)
        self.assertEqual(result.stderr.count("without the UTF-8 flag"),
                         sum(1 for flags, raw in central_entries(bytes(data))
                             if not raw.isascii()))


if __name__ == "__main__":
    unittest.main()
