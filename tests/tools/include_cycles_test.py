#!/usr/bin/env python3
"""The include-circle check on small trees of its own: a circle between two
folders fails it and names both arrows, a tree whose folders include one way
passes, and an include of a folder's own files or of a path outside the
checked folder adds no arrow. A build file that makes several libraries
cuts its folder into one part a library."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), '..', '..', 'tools', 'include-cycles', 'check_include_cycles.py')


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as out:
            out.write(text)


def run(root, *arguments):
    return subprocess.run([sys.executable, CHECK, '--root', root, *arguments], capture_output=True, text=True)


class IncludeCircles(unittest.TestCase):
    def test_a_circle_between_two_folders_fails_and_names_its_arrows(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {
                'app/window/view.cpp': '#include "app/shell/prefs/prefs.h"\n',
                'app/shell/prefs/prefs.h': '#pragma once\n',
                'app/shell/menus.cpp': '#include "app/window/view.h"\n',
                'app/window/view.h': '#pragma once\n',
            })
            result = run(root, 'app:2')
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn('include circle between: app/shell, app/window', result.stdout)
            self.assertIn('app/shell -> app/window', result.stdout)
            self.assertIn('app/window -> app/shell', result.stdout)

    def test_folders_that_include_one_way_pass(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {
                'app/window/view.cpp': '#include "app/prefs/prefs.h"\n#include "app/window/view.h"\n'
                                       '#include "platform/appkit/window.h"\n#include <vector>\n',
                'app/window/view.h': '#pragma once\n',
                'app/prefs/prefs.h': '#pragma once\n#include "platform/foundation/defaults.h"\n',
                'app/shell/menus.cpp': '#include "app/window/view.h"\n#include "app/prefs/prefs.h"\n',
            })
            result = run(root, 'app:2')
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertIn('no include circle among the 3 parts of app', result.stdout)

    def test_targets_are_the_folders_with_a_build_file(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {
                'kit/a/CMakeLists.txt': '',
                'kit/a/one.cpp': '#include "kit/a/inner/two.h"\n',
                'kit/a/inner/two.h': '#include "kit/b/three.h"\n',
                'kit/b/CMakeLists.txt': '',
                'kit/b/three.h': '#include "kit/a/one.h"\n',
            })
            result = run(root, 'kit')
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn('include circle between: kit/a, kit/b', result.stdout)

    def test_libraries_of_one_build_file_are_parts_of_their_own(self):
        build_file = 'senvola_add_library(low SOURCES\n  low.cpp\n  DEPS base\n)\n' \
                     'senvola_add_library(high SOURCES high.cpp DEPS low)\n'
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {
                'kit/d/CMakeLists.txt': build_file,
                'kit/d/low.h': '#pragma once\n',
                'kit/d/low.cpp': '#include "kit/d/low.h"\n#include "kit/d/high.h"\n',
                'kit/d/high.h': '#include "kit/d/low.h"\n',
                'kit/d/high.cpp': '#include "kit/d/high.h"\n',
            })
            result = run(root, 'kit')
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn('include circle between: kit/d:high, kit/d:low', result.stdout)
            self.assertIn('kit/d:low -> kit/d:high', result.stdout)

    def test_a_header_without_a_source_counts_for_its_includer(self):
        build_file = 'senvola_add_library(low SOURCES low.cpp)\nsenvola_add_library(high SOURCES high.cpp)\n'
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {
                'kit/d/CMakeLists.txt': build_file,
                'kit/d/low.h': '#include "kit/d/low_port.h"\n',
                'kit/d/low_port.h': '#pragma once\n',
                'kit/d/low.cpp': '#include "kit/d/low.h"\n',
                'kit/d/high.h': '#include "kit/d/low.h"\n',
                'kit/d/high.cpp': '#include "kit/d/high.h"\n#include "kit/d/low_port.h"\n',
            })
            self.assertEqual(run(root, 'kit').returncode, 0)
            make_tree(root, {'kit/d/low_port.h': '#include "kit/d/high.h"\n'})
            result = run(root, 'kit')
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn('kit/d:low -> kit/d:high', result.stdout)


if __name__ == '__main__':
    unittest.main()
