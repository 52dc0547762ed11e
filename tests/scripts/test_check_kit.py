#!/usr/bin/env python3
"""The kit check on small source trees: what it flags, what it lets through."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), '..', '..', 'scripts', 'check-kit')


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckKit(unittest.TestCase):
    def test_flagged(self):
        cases = [
            ('a hand-made decline button', 'auto *nu = new QPushButton(u"Renunță"_s, d);'),
            ('one with an icon first', 'auto *x = new QPushButton(kit::pictograma(u"close"_s, c, 18), u"Închide"_s, d);'),
            ('the unaccented spelling', 'auto *nu = new QPushButton(u"Anuleaza"_s, d);'),
            ('a button box of its own', 'auto *b = new QDialogButtonBox(d);'),
            ('a calendar behind a button', 'const auto zi = co_await kit::alegeZi(this, t, l, s);'),
            ('a range behind a button', 'const auto p = co_await kit::alegeInterval(this, t, l, std::nullopt);'),
            ('a day picker opened by hand', 'auto *d = new kit::DialogData(u"Data"_s, l, z, this);'),
            ('a range picker opened by hand', 'auto *d = new kit::DialogInterval(u"Perioada"_s, l, p, this);'),
            ('a calendar of its own', 'auto *c = new QCalendarWidget(this);'),
            ('a theme icon', 'b->setIcon(QIcon::fromTheme(u"edit"_s));'),
            ('a glyph for an icon', 'b->setText(u"⟳"_s);'),
            ('a tab bar of its own', 'auto *t = new QTabBar(this);'),
            ('a tab widget subclassed', 'class T : public QTabWidget {};'),
            ('a tab look in a sheet', 'w->setStyleSheet(u"QTabBar::tab{color:red;}"_s);'),
        ]
        for what, line in cases:
            with self.subTest(what):
                rc, out = run({'src/screens/m/a.cpp': line + '\n'})
                self.assertEqual(rc, 1, out)
                self.assertIn('src/screens/m/a.cpp:1:', out)

    def test_let_through(self):
        cases = [
            ('the footer making its button', 'kit::butonSubsol(s, u"Renunță"_s, QDialogButtonBox::RejectRole);'),
            ('a commented-out line', '// auto *nu = new QPushButton(u"Renunță"_s, d);'),
            ('another word on a button', 'auto *b = new QPushButton(u"Renunță la tot"_s, d);'),
            ('the kit date field', 'auto *f = new kit::SelectorData(l, std::nullopt, this);'),
            ('the kit date button', 'auto *b = new kit::ButonData(l, std::nullopt, {.gol = u"Alege data"_s}, this);'),
            ('a test reading the open picker', 'auto *d = b->findChild<kit::DialogData *>();'),
            ('a symbol the screens show', 'l->setText(u"📌"_s);'),
        ]
        for what, line in cases:
            with self.subTest(what):
                rc, out = run({'src/screens/m/a.cpp': line + '\n'})
                self.assertEqual((rc, out), (0, ''))

    def test_tabs_have_no_exception(self):
        # A folder excepted for its date cells still takes its tabs from the kit.
        rc, out = run({'src/screens/contracte/a.cpp': 'auto *t = new QTabWidget(this);\n'})
        self.assertEqual(rc, 1, out)

    def test_only_screens_build_through_the_kit(self):
        # The kit itself builds the footer and the pickers; a theme icon is refused there too.
        rc, out = run({'src/widgets/subsol.cpp': 'auto *b = new QDialogButtonBox(d);\nkit::alegeZi(p, t, l, s);\n'})
        self.assertEqual((rc, out), (0, ''))
        rc, out = run({'src/widgets/w.cpp': 'QIcon i = style()->standardIcon(QStyle::SP_DialogOkButton);\n'})
        self.assertEqual(rc, 1)

    def test_exceptions_by_file_and_by_folder(self):
        line = 'co_await kit::alegeZi(this, t, l, s);\n'
        rc, out = run({'src/screens/contracte/x.cpp': line, 'src/screens/ajpis/ajpis_screen.cpp': line})
        self.assertEqual((rc, out), (0, ''))
        # Only the named file of a folder is exempt, and a folder's name is not a prefix of another's.
        rc, out = run({'src/screens/ajpis/alt.cpp': line, 'src/screens/contracte_noi/x.cpp': line})
        self.assertEqual(rc, 1)
        self.assertIn('ajpis/alt.cpp:1', out)
        self.assertIn('contracte_noi/x.cpp:1', out)


if __name__ == '__main__':
    unittest.main()
