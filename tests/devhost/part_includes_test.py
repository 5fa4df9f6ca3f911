#!/usr/bin/env python3
"""The include check against copies of the dev host's tree with one use planted that a part must not make.
Usage: part_includes_test.py DEVHOST_FOLDER"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name('part_includes.py')
DEVHOST = None

# (where, what is appended to it, what the check must say)
PLANTED = [
    ('web/web_state.h', '#include "console/console_session.h"\n',
     'web/web_state.h includes a header of console/, which web/ must not use'),
    ('server/host_server.h', '#include <session/host_session.h>\n',
     'server/host_server.h includes a header of session/, which server/ must not use'),
    ('loader/server_with_plugin.cpp', '  #  include "client/form_answer.h"\n',
     'loader/server_with_plugin.cpp includes a header of client/, which loader/ must not use'),
    ('web/CMakeLists.txt', 'target_link_libraries(devhost_web PRIVATE\n    devhost_console)\n',
     'web/CMakeLists.txt links devhost_console, which web/ must not use'),
    ('client/CMakeLists.txt', 'target_link_libraries(devhost_client PUBLIC devhost_loader)\n',
     'client/CMakeLists.txt links devhost_loader, which client/ must not use'),
    ('web/web_state.cpp', '#include "loader/server_with_plugin.h"\n',
     'web/web_state.cpp includes a header of loader/, which web/ does not link'),
    ('loader/plugin_manager.h', '#include <nlohmann/json.hpp>\n',
     'loader/plugin_manager.h includes <nlohmann/...>, which loader/ does not link'),
    ('web/CMakeLists.txt', 'target_link_libraries(devhost_web PRIVATE devhost_loader)\n',
     'web/CMakeLists.txt links devhost_loader, which nothing of web/ includes'),
]


def check(tree):
    return subprocess.run([sys.executable, str(CHECK), str(tree)], capture_output=True, text=True)


class PartIncludes(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.tree = pathlib.Path(self.folder.name) / 'devhost'
        shutil.copytree(DEVHOST, self.tree)

    def tearDown(self):
        self.folder.cleanup()

    def test_the_tree_as_it_stands_passes(self):
        result = check(self.tree)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_planted_use_is_named(self):
        for where, planted, said in PLANTED:
            with self.subTest(where=where):
                source = self.tree / where
                original = source.read_text(encoding='utf-8')
                source.write_text(original + planted, encoding='utf-8')
                result = check(self.tree)
                source.write_text(original, encoding='utf-8')
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.strip(), said)

    def test_a_part_may_use_what_lies_below_it(self):
        source = self.tree / 'console' / 'CMakeLists.txt'
        source.write_text(source.read_text(encoding='utf-8') +
                          'target_link_libraries(devhost_console PRIVATE devhost_client devhost_server)\n',
                          encoding='utf-8')
        header = self.tree / 'session' / 'host_session.h'
        header.write_text(header.read_text(encoding='utf-8') + '#include <loader/server_with_plugin.h>\n', encoding='utf-8')
        result = check(self.tree)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    DEVHOST = sys.argv.pop(1)
    unittest.main()
