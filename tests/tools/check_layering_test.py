#!/usr/bin/env python3
"""The layering check finds an include or a link that runs up, and the tree has none."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import check_layering  # noqa: E402


def make_tree(root, files):
    for layer in check_layering.LAYERS:
        os.makedirs(os.path.join(root, layer), exist_ok=True)
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


class CheckLayering(unittest.TestCase):
    def test_the_project_has_no_upward_include_or_link(self):
        result = subprocess.run([sys.executable, os.path.join(TOOLS, "check_layering.py")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_faults_and_their_absence(self):
        cases = [
            # (files, expected fault lines as (path, words))
            ({"cmm/lut/Table.h": '#include "base/RefCounted.h"\n#include "cmm/colour/Lab.h"\n',
              "document/Doc.cpp": '#include "datastorage/plane/Plane.h"\n#include <QString>\n'},
             []),
            ({"cmm/lut/Table.h": '#include "base/RefCounted.h"\n  #  include "document/model/Layer.h"\n'},
             [("cmm/lut/Table.h:2", "cmm/ includes document/")]),
            ({"services/app/Log.cpp": '#include "datastorage/pixel/Pixel.h"\n'},
             [("services/app/Log.cpp:1", "services/ includes datastorage/")]),
            # Tests, benchmarks and outside headers are not library folders.
            ({"tests/cmm/LutTest.cpp": '#include "app/window/MainWindow.h"\n',
              "gui/Widget.cpp": '#include "QtWidgets/QWidget"\n'},
             []),
            ({"style/CMakeLists.txt": "nurvo_library(nurvo_style\n  LIBS nurvo_services # not nurvo_gui\n)\n"},
             []),
            ({"style/CMakeLists.txt": "nurvo_library(nurvo_style\n  PUBLIC_LIBS nurvo_services\n  LIBS nurvo_gui)\n"},
             [("style/CMakeLists.txt", "style/ links nurvo_gui")]),
            ({"gpu/gl/CMakeLists.txt": "target_link_libraries(nurvo_gl PRIVATE nurvo_document)\n"},
             [("gpu/gl/CMakeLists.txt", "gpu/ links nurvo_document")]),
        ]
        for files, expected in cases:
            with self.subTest(files=sorted(files)), tempfile.TemporaryDirectory() as root:
                make_tree(root, files)
                faults = check_layering.include_faults(root) + check_layering.link_faults(root)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, (where, words) in zip(faults, expected):
                    self.assertTrue(fault.startswith(where), fault)
                    self.assertIn(words, fault)
                result = subprocess.run([sys.executable, os.path.join(TOOLS, "check_layering.py"), root],
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, 1 if expected else 0, result.stdout)

    def test_a_missing_library_folder_is_a_fault(self):
        with tempfile.TemporaryDirectory() as root:
            result = subprocess.run([sys.executable, os.path.join(TOOLS, "check_layering.py"), root],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("no library folder base", result.stdout)


if __name__ == "__main__":
    unittest.main()
