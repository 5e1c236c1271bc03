#!/usr/bin/env python3
"""The layer checker on tiny trees: what it lets through and what it names."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

TABLE = """\
# layer  folders              may include   backends
low      src/low              -             cairo
side     src/side             -             -
mid      src/mid              low           -
top      src/top              mid,side      -
program  src/main.cpp         top           -
test_mid tests/mid            mid           cairo
except   mid side src/mid/Legacy.cpp side/S.h
"""


def run(files, table=TABLE):
    """Writes `files` (path: text) and the table into a new tree; the checker's exit code and
    its fault lines."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**files, "cmake/layers.txt": table}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text))
        done = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)
        lines = [l for l in done.stderr.splitlines() if not l.startswith("check-layers:")]
        return done.returncode, lines


BASE = {
    "src/low/L.h": "#pragma once\n",
    "src/side/S.h": "#pragma once\n",
    "src/mid/M.h": '#include "low/L.h"\n',
    "src/top/T.cpp": '#include "mid/M.h"\n#include "side/S.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def expect_one_fault_each(self, cases):
        """Each case (name, path, text, fault) adds one file to BASE and gives one fault line
        that starts with `fault`."""
        for name, path, text, fault in cases:
            with self.subTest(name):
                code, lines = run({**BASE, path: text})
                self.assertEqual(code, 1)
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith(fault), lines[0])

    def test_includes_along_the_arrows_pass(self):
        files = {
            **BASE,
            "src/top/Far.cpp": '#include "low/L.h"\n',  # reached through mid
            "src/low/L.cpp": '#include "low/L.h"\n#include "low/Cairo.h"\n#include <vector>\n#include "Generated.h"\n',
            "src/low/Cairo.h": "#include <cairo.h>\n",  # read only within its layer
            "src/main.cpp": '#include "top/T.h"\n#include "low/L.h"\n',
            "src/top/T.h": "#pragma once\n",
            "tests/mid/MTest.cpp": '#include <cairo.h>\n#include "mid/M.h"\n#include "Helper.h"\n',
            "tests/mid/Helper.h": "#include <cairo.h>\n",
        }
        self.assertEqual(run(files), (0, []))

    def test_each_crossing_is_named_by_file_line_and_layers(self):
        cases = [
            ("up", "src/low/L.cpp", '#include <vector>\n#include "mid/M.h"\n',
             'src/low/L.cpp:2: #include "mid/M.h": layer low includes layer mid (up)'),
            ("sideways", "src/mid/M.cpp", '#include "side/S.h"\n',
             'src/mid/M.cpp:1: #include "side/S.h": layer mid includes layer side (sideways); mid may include low'),
            ("relative", "src/low/R.cpp", '#include "../top/T.cpp"\n',
             'src/low/R.cpp:1: #include "../top/T.cpp": layer low includes layer top (up)'),
            ("test upward", "tests/mid/MTest.cpp", '#include "top/T.cpp"\n',
             'tests/mid/MTest.cpp:1: #include "top/T.cpp": layer test_mid includes layer top'),
        ]
        self.expect_one_fault_each(cases)

    def test_backend_headers_only_in_the_sources_of_the_layers_that_link_them(self):
        cases = [
            ("layer without it", "src/mid/M.cpp", "#include <cairo.h>\n",
             "src/mid/M.cpp:1: #include <cairo.h>: layer mid does not link cairo (only low, test_mid may)"),
            ("sdl nowhere", "src/top/W.cpp", "#include <SDL.h>\n",
             "src/top/W.cpp:1: #include <SDL.h>: layer top does not link sdl (only no layer may)"),
            ("pango subfolder", "src/top/P.cpp", "#include <pango/pangocairo.h>\n",
             "src/top/P.cpp:1: #include <pango/pangocairo.h>: layer top does not link pango"),
            ("through a header", "src/low/L.h", "#include <cairo.h>\n",
             'src/mid/M.h:1: #include "low/L.h": src/low/L.h includes cairo and is layer low\'s own'),
        ]
        self.expect_one_fault_each(cases)

    def test_a_listed_exception_passes_and_only_for_its_file(self):
        self.assertEqual(run({**BASE, "src/mid/Legacy.cpp": '#include "side/S.h"\n'}), (0, []))
        code, lines = run({**BASE, "src/mid/Other.cpp": '#include "side/S.h"\n'})
        self.assertEqual((code, len(lines)), (1, 1))

    def test_a_file_in_no_layer_is_a_fault(self):
        code, lines = run({**BASE, "src/stray/X.cpp": "int x;\n"})
        self.assertEqual(code, 1)
        self.assertEqual(lines, ["src/stray/X.cpp: in no layer: give its folder a row in the layer table"])

    def test_a_circle_in_the_table_is_refused(self):
        table = "a  src/a  b  -\nb  src/b  a  -\n"
        done_code, _ = run({"src/a/A.h": ""}, table)
        self.assertNotEqual(done_code, 0)


if __name__ == "__main__":
    unittest.main()
