#!/usr/bin/env python3
"""The rules of scripts/check-layers, each on a small tree of its own."""
import os
import sys
import tempfile
import unittest
from importlib.machinery import SourceFileLoader
from importlib.util import module_from_spec, spec_from_loader

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_loader = SourceFileLoader('check_layers', os.path.join(ROOT, 'scripts', 'check-layers'))
check_layers = module_from_spec(spec_from_loader('check_layers', _loader))
_loader.exec_module(check_layers)


def faults(files):
    """The faults of a tree made of `files` (path -> the paths it includes)."""
    with tempfile.TemporaryDirectory() as root:
        for path, includes in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write('#pragma once\n' + ''.join(f'#include "{i}"\n' for i in includes))
        return check_layers.check(root)


# A tree that follows every rule: each layer reads the ones under it, one screen folder reaches
# another one way only, a class's .cpp reads other headers, a folder's .cpp reads its detail/.
CLEAN = {
    'src/platform/net/http.h': [],
    'src/foundation/json_util.h': [],
    'src/foundation/json_util.cpp': ['foundation/json_util.h', 'foundation/api_errors.h'],
    'src/foundation/api_errors.h': ['platform/net/http.h'],
    'src/models/elev.cpp': ['models/elev.h', 'foundation/json_util.h'],
    'src/models/elev.h': [],
    'src/core/elev/logic.h': ['models/elev.h'],
    'src/widgets/tema.cpp': ['widgets/tema.h', 'widgets/pictograme.h'],
    'src/widgets/tema.h': [],
    'src/widgets/pictograme.h': [],
    'src/widgets/pictograme.cpp': ['widgets/pictograme.h'],
    'src/screens/hub/hub.cpp': ['screens/a/a.h', 'screens/b/b.h'],
    'src/screens/a/a.h': ['widgets/tema.h', 'core/elev/logic.h'],
    'src/screens/a/a.cpp': ['screens/a/a.h', 'screens/b/b.h'],
    'src/screens/b/b.h': [],
    'src/platform/pdf/doc.h': ['platform/pdf/layout.h'],
    'src/platform/pdf/doc.cpp': ['platform/pdf/doc.h', 'platform/pdf/detail/elements.h'],
    'src/platform/pdf/layout.h': [],
    'src/platform/pdf/layout.cpp': ['platform/pdf/layout.h', 'platform/pdf/detail/elements.h'],
    'src/platform/pdf/detail/elements.h': ['platform/pdf/layout.h'],
    'src/platform/pdf/detail/elements.cpp': ['platform/pdf/detail/elements.h', 'platform/pdf/doc.h'],
    'src/app/router.cpp': ['screens/hub/hub.h', 'screens/a/a.h'],
    'src/main.cpp': ['app/router.h'],
    'demo_server/server.cpp': ['demo_server/server.h'],
}


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_follows_the_rules_passes(self):
        self.assertEqual(faults(CLEAN), [])

    def test_an_include_up_a_layer_fails(self):
        cases = [
            # (file, include, words of the fault)
            ('src/models/x.cpp', 'core/json.h', 'the records layer includes "core/json.h" of the core layer'),
            ('src/foundation/x.cpp', 'core/api/api.h', 'the foundation layer includes'),
            ('src/foundation/x.cpp', 'models/elev.h', 'of the records layer'),
            ('src/core/x.cpp', 'widgets/tema.h', 'the core layer includes'),
            ('src/widgets/x.cpp', 'screens/a/a.h', 'the widgets layer includes'),
            ('src/platform/net/x.cpp', 'foundation/json_util.h', 'the platform layer includes'),
            ('src/main.cpp', 'screens/a/a.h', 'the main layer includes'),
            ('demo_server/x.cpp', 'foundation/json_util.h', 'the stand-in includes'),
        ]
        for path, include, words in cases:
            with self.subTest(path=path, include=include):
                found = faults({**CLEAN, path: [include]})
                self.assertEqual(len(found), 1, found)
                self.assertIn(words, found[0])
                self.assertTrue(found[0].startswith(path + ':2:'), found[0])

    def test_screen_folders_that_reach_each_other_fail(self):
        cases = [
            ('two folders', {'src/screens/b/b.cpp': ['screens/a/a.h']}, ['a', 'b']),
            ('a circle of three', {'src/screens/b/b.cpp': ['screens/c/c.h'], 'src/screens/c/c.h': [],
                                   'src/screens/c/c.cpp': ['screens/a/a.h']}, ['a', 'b', 'c']),
            ('through a header', {'src/screens/b/b.h': ['screens/a/a.h']}, ['a', 'b']),
        ]
        for name, extra, folders in cases:
            with self.subTest(name):
                found = [f for f in faults({**CLEAN, **extra}) if 'screen folders' in f]
                self.assertEqual(len(found), 1, faults({**CLEAN, **extra}))
                self.assertIn(f'the screen folders {", ".join(folders)} include each other', found[0])

    def test_files_that_include_each_other_fail(self):
        cases = [
            ('a class and the helper it reads', {'src/widgets/pictograme.cpp':
                                                 ['widgets/pictograme.h', 'widgets/tema.h']},
             ['widgets/pictograme', 'widgets/tema']),
            ('two headers', {'src/widgets/tema.h': ['widgets/pictograme.h'],
                             'src/widgets/pictograme.h': ['widgets/tema.h']},
             ['widgets/pictograme', 'widgets/tema']),
            ('across layers', {'src/models/elev.cpp': ['models/elev.h', 'foundation/errors.h'],
                               'src/foundation/errors.h': [], 'src/foundation/errors.cpp': ['models/elev.h']},
             None),
            ('a detail header reading its folder back from a header',
             {'src/platform/pdf/layout.h': ['platform/pdf/detail/elements.h']},
             ['platform/pdf/detail/elements', 'platform/pdf/doc', 'platform/pdf/layout']),
        ]
        for name, extra, stems in cases:
            with self.subTest(name):
                found = [f for f in faults({**CLEAN, **extra}) if 'include each other' in f]
                self.assertEqual(len(found), 1, faults({**CLEAN, **extra}))
                if stems:
                    self.assertIn(f'the files {", ".join(stems)} include each other', found[0])

    def test_a_cpp_without_a_header_of_its_own_is_no_circle(self):
        # One class's second .cpp reads the class's header; nothing can include it back.
        self.assertEqual(faults({**CLEAN, 'src/screens/a/a_taburi.cpp': ['screens/a/a.h']}), [])

    def test_circles_in_a_long_chain(self):
        # The search keeps no recursion: a chain longer than Python's stack still closes.
        n = 3000
        edges = {i: {i + 1} for i in range(n)}
        edges[n] = {0}
        self.assertEqual([len(g) for g in check_layers.circles(edges)], [n + 1])


if __name__ == '__main__':
    sys.exit(unittest.main())
