#!/usr/bin/env python3
"""The unity-build object comparison on small libraries compiled here twice,
each file alone and all of them pasted into one file in order as CMake's
unity files do: files that keep to their own names compare equal although
their string and constant pools are laid out differently and an inline
function loses a cleanup where the unit knows its callee cannot throw; a
later file that silently picks an earlier file's internal helper or constant
is named. The build trees' own paths count only until the check is told them.
Input that is not an object file is refused."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), '..', '..', 'tools', 'unity-check', 'compare_objects.py')
FLAGS = ['-std=c++20', '-O0', '-g0', '-ffunction-sections', '-fdata-sections', '-c']

COMMON_H = '''#pragma once
#include <iostream>
#include <string>
inline int scaled(int x) { return x * 3 + 1; }
struct Guard { ~Guard(); };
void tick();
inline int guarded(int x) { Guard g; tick(); return x + 1; }
struct Left { virtual ~Left() = default; int l = 1; };
struct Right { virtual ~Right() = default; int r = 2; };
struct Both : Left, Right { ~Both() override = default; };
'''

EQUAL_A = '''#include "common.h"
namespace { int twiceA(int x) { return 2 * x; } }
static std::string gA = "alpha";
const char* whole() { return "shared text"; }
double a(int k) {
  std::cout << "a says " << k << '\\n';
  switch (k) {
    case 0: return 1.5; case 1: return 2.5; case 2: return 3.25; case 3: return 4.125;
    case 4: return 5.0625; case 5: return 6.75; case 6: return 7.875; default: break;
  }
  Both both;
  return twiceA(scaled(k)) * 1.25 + 0.5 + gA.size() + guarded(both.r);
}
'''

EQUAL_B = '''#include "common.h"
namespace { int thriceB(int x) { return 3 * x; } }
static std::string gB = "beta";
const char* tail() { return "shared text" + 7; }
double b(int k) {
  std::cout << "b says " << k << '\\n';
  switch (k) {
    case 0: return 0.1; case 1: return 0.2; case 2: return 0.3; case 3: return 0.4;
    case 4: return 0.6; case 5: return 0.7; case 6: return 0.8; default: break;
  }
  Right* right = new Both;
  delete right;
  return thriceB(scaled(k)) * 2.75 + 0.125 + gB.size() + guarded(k);
}
void tick() {}
Guard::~Guard() {}
'''

OVERLOAD_A = 'namespace { int helper(int x) { return x + 1; } }\nint a() { return helper(1); }\n'
OVERLOAD_B = 'namespace { int helper(long x) { return (int)x + 2; } }\nint b() { return helper(1); }\n'

GAIN_H = '#pragma once\nconstexpr double kGain = 0.5;\n'
GAIN_A = '''namespace audio {
namespace { constexpr double kGain = 2.0; }
double louder(double x) { return x * kGain; }
}
'''
GAIN_B = '''#include "gain.h"
namespace audio {
double softer(double x) { return x * kGain; }
}
'''


def compile_library(root, files, data_dir=False):
    """Writes files, compiles each .cpp alone and all in order in one unity file: (plain, unity) folders.

    With data_dir, each build is told its own folder as DATA_DIR, as a build tree's path is baked in."""
    for name, text in files.items():
        with open(os.path.join(root, name), 'w') as out:
            out.write(text)
    sources = [os.path.join(root, n) for n in files if n.endswith('.cpp')]
    plain, unity = os.path.join(root, 'plain'), os.path.join(root, 'unity')
    os.makedirs(plain)
    os.makedirs(unity)
    for source in sources:
        compile_one(source, os.path.join(plain, os.path.basename(source) + '.o'), data_dir and plain)
    unity_source = os.path.join(root, 'unity_0_cxx.cxx')
    with open(unity_source, 'w') as out:
        out.write('/* generated */\n' + ''.join(f'\n#include "{s}"\n' for s in sources))
    compile_one(unity_source, os.path.join(unity, 'unity_0_cxx.cxx.o'), data_dir and unity)
    return plain, unity


def compile_one(source, obj, data_dir=None):
    defines = [f'-DDATA_DIR="{data_dir}"'] if data_dir else []
    subprocess.run(['g++', *FLAGS, *defines, source, '-o', obj], check=True)


def compare(plain, unity, *options):
    arguments = [sys.executable, CHECK, '--plain', *plain, '--unity', *unity, *options]
    return subprocess.run(arguments, capture_output=True, text=True)


@unittest.skipIf(shutil.which('g++') is None, 'needs g++')
class UnityCheck(unittest.TestCase):
    def test_files_that_keep_to_their_own_names_compare_equal(self):
        with tempfile.TemporaryDirectory() as root:
            plain, unity = compile_library(root, {'common.h': COMMON_H, 'a.cpp': EQUAL_A, 'b.cpp': EQUAL_B})
            result = compare([plain], [unity])
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn('plain and unity builds agree', result.stdout)
            if shutil.which('ar'):
                archive = os.path.join(root, 'libplain.a')
                objects = sorted(os.path.join(plain, n) for n in os.listdir(plain))
                subprocess.run(['ar', 'rc', archive, *objects], check=True)
                result = compare([archive], [unity])
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_later_file_calling_an_earlier_files_helper_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            plain, unity = compile_library(root, {'a.cpp': OVERLOAD_A, 'b.cpp': OVERLOAD_B})
            result = compare([plain], [unity])
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertRegex(result.stdout, r'(?m)^b\(\): at offset \S+ refers to '
                                            r'\(anonymous namespace\)::helper\(long\)')
            self.assertNotRegex(result.stdout, r'(?m)^a\(\):')

    def test_a_later_file_reading_an_earlier_files_constant_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            plain, unity = compile_library(root, {'gain.h': GAIN_H, 'a.cpp': GAIN_A, 'b.cpp': GAIN_B})
            result = compare([plain], [unity])
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertRegex(result.stdout, r'(?m)^audio::softer\(double\): ')
            self.assertNotRegex(result.stdout, r'(?m)^audio::louder\(double\):')

    def test_paths_into_the_build_trees_are_read_alike_only_when_asked(self):
        source = 'const char* dataFile() { return DATA_DIR "/presets.plist"; }\n'
        with tempfile.TemporaryDirectory() as root:
            plain, unity = compile_library(root, {'a.cpp': source}, data_dir=True)
            result = compare([plain], [unity])
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn('dataFile(): at offset', result.stdout)
            result = compare([plain], [unity], '--build-dirs', plain, unity)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_input_that_is_not_an_object_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            plain, unity = compile_library(root, {'a.cpp': OVERLOAD_A})
            text = os.path.join(root, 'notes.o')
            with open(text, 'w') as out:
                out.write('not an object\n')
            truncated = os.path.join(root, 'truncated.o')
            with open(os.path.join(plain, 'a.cpp.o'), 'rb') as whole, open(truncated, 'wb') as out:
                out.write(whole.read(200))
            empty = os.path.join(root, 'empty')
            os.makedirs(empty)
            cases = [(text, 'not an ELF file'), (truncated, 'outside the file'), (empty, 'no object files'),
                     (os.path.join(root, 'missing.o'), 'No such file')]
            for bad, message in cases:
                with self.subTest(bad=os.path.basename(bad)):
                    result = compare([plain], [bad])
                    self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                    self.assertIn(message, result.stderr)


if __name__ == '__main__':
    unittest.main()
