#include "support/accesibilitate.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A page of one named field and one named button, shown in a window of its own, that each case
// spoils in one way.
struct Pagina
{
    std::unique_ptr<QWidget> fereastra = std::make_unique<QWidget>();
    QWidget *page = new QWidget(fereastra.get());
    QVBoxLayout *l = new QVBoxLayout(page);
    QLineEdit *camp = new QLineEdit(page);
    QPushButton *buton = new QPushButton(u"Salvează"_s, page);

    Pagina()
    {
        page->setObjectName(u"pagina"_s);
        auto *eticheta = new QLabel(u"Nume"_s, page);
        eticheta->setBuddy(camp);
        camp->setObjectName(u"nume"_s);
        buton->setObjectName(u"salveaza"_s);
        l->addWidget(eticheta);
        l->addWidget(camp);
        l->addWidget(buton);
        new QVBoxLayout(fereastra.get());
        fereastra->layout()->addWidget(page);
    }
    void arata()
    {
        fereastra->show();
        camp->setFocus();
    }
    QStringList reguli(const QString &control = {}) const
    {
        QStringList r;
        for (const test_fixture::Constatare &c : test_fixture::verificaAccesibilitate(page))
            if (control.isEmpty() || c.control.contains(u'"' + control + u'"'))
                r.append(c.regula);
        r.removeDuplicates();
        return r;
    }
};

} // namespace

class TstAccesibilitate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void paginaCorectaNuAreGreseli()
    {
        Pagina p;
        p.arata();
        QCOMPARE(p.reguli(), QStringList());
        // The check gives the focus back where it found it.
        QCOMPARE(p.fereastra->focusWidget(), p.camp);
    }

    void greseli_data()
    {
        QTest::addColumn<QString>("greseala");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("regula");
        QTest::newRow("field without a label") << u"camp fara eticheta"_s << u"strada"_s << u"nume"_s;
        QTest::newRow("icon button unnamed") << u"pictograma"_s << u"sterge"_s << u"nume"_s;
        QTest::newRow("icon button without tooltip") << u"pictograma"_s << u"sterge"_s << u"sfat"_s;
        QTest::newRow("arrow for a name") << u"sageata"_s << u"inainte"_s << u"sens"_s;
        QTest::newRow("button takes no focus") << u"fara focus"_s << u"salveaza"_s << u"nofocus"_s;
        QTest::newRow("scroll area a Tab stop") << u"derulare"_s << u"zona"_s << u"derulare"_s;
        QTest::newRow("multi-line keeps Tab") << u"text lung"_s << u"mentiuni"_s << u"tab-camp"_s;
        QTest::newRow("list row reads empty") << u"rand gol"_s << u"lista"_s << u"celula"_s;
        QTest::newRow("Tab eaten") << u"capcana"_s << u"dupa"_s << u"tab"_s;
    }
    void greseli()
    {
        QFETCH(QString, greseala);
        QFETCH(QString, control);
        QFETCH(QString, regula);
        Pagina p;
        if (greseala == u"camp fara eticheta") {
            auto *e = new QLineEdit(p.page);
            e->setObjectName(u"strada"_s);
            p.l->addWidget(e);
        } else if (greseala == u"pictograma") {
            auto *b = new QToolButton(p.page);
            b->setObjectName(u"sterge"_s);
            b->setIcon(p.page->style()->standardIcon(QStyle::SP_TrashIcon));
            p.l->addWidget(b);
        } else if (greseala == u"sageata") {
            auto *b = new QToolButton(p.page);
            b->setObjectName(u"inainte"_s);
            b->setText(u"▶"_s);
            p.l->insertWidget(0, b);
        } else if (greseala == u"fara focus") {
            p.buton->setFocusPolicy(Qt::NoFocus);
        } else if (greseala == u"derulare") {
            auto *s = new QScrollArea(p.page);
            s->setObjectName(u"zona"_s);
            p.l->addWidget(s);
        } else if (greseala == u"text lung") {
            auto *eticheta = new QLabel(u"Mențiuni"_s, p.page);
            auto *t = new QPlainTextEdit(p.page);
            t->setObjectName(u"mentiuni"_s);
            eticheta->setBuddy(t);
            p.l->addWidget(eticheta);
            p.l->addWidget(t);
        } else if (greseala == u"rand gol") {
            auto *v = new QListView(p.page);
            v->setObjectName(u"lista"_s);
            v->setAccessibleName(u"Elevi"_s);
            v->setModel(new QStringListModel({u"Ana"_s, QString()}, v));
            p.l->addWidget(v);
        } else if (greseala == u"capcana") {
            // A field that swallows Tab: the controls after it are never reached.
            struct Capcana : QLineEdit
            {
                using QLineEdit::QLineEdit;
                bool event(QEvent *e) override
                {
                    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Tab)
                        return true;
                    return QLineEdit::event(e);
                }
            };
            auto *c = new Capcana(p.page);
            c->setAccessibleName(u"Cod"_s);
            p.l->insertWidget(2, c);
            auto *dupa = new QPushButton(u"Anulează"_s, p.page);
            dupa->setObjectName(u"dupa"_s);
            p.l->addWidget(dupa);
        }
        p.arata();
        // The kit mends these two as a page shows; a screen that undoes it afterwards is the fault.
        if (greseala == u"derulare")
            p.page->findChild<QScrollArea *>(u"zona"_s)->setFocusPolicy(Qt::StrongFocus);
        else if (greseala == u"text lung")
            p.page->findChild<QPlainTextEdit *>(u"mentiuni"_s)->setTabChangesFocus(false);
        QVERIFY2(p.reguli(control).contains(regula), qPrintable(p.reguli().join(u", "_s)));
    }

    // A list that hands its focus to the view inside it is reached by Tab, and so is what follows.
    void tabTreceProxyLista()
    {
        Pagina p;
        auto *cadru = new QWidget(p.page);
        auto *v = new QListView(cadru);
        v->setObjectName(u"vedere"_s);
        v->setAccessibleName(u"Elevi"_s);
        v->setModel(new QStringListModel({u"Ana"_s}, v));
        (new QVBoxLayout(cadru))->addWidget(v);
        cadru->setFocusProxy(v);
        p.l->insertWidget(2, cadru);
        p.arata();
        QCOMPARE(p.reguli(), QStringList());
    }

    // Of an exclusive choice Tab stops at the checked one only, the arrows move among them.
    void tabOpresteLaAlegereaBifata()
    {
        Pagina p;
        for (const QString &t : {u"Persoană fizică"_s, u"Persoană juridică"_s}) {
            auto *b = new QPushButton(t, p.page);
            b->setCheckable(true);
            b->setAutoExclusive(true);
            b->setChecked(p.l->count() == 3);
            p.l->insertWidget(2, b);
        }
        p.arata();
        QCOMPARE(p.reguli(), QStringList());
    }

    void faraFocus()
    {
        Pagina p;
        p.fereastra->show();
        p.fereastra->setFocus();
        QCOMPARE(p.reguli(u"pagina"_s), QStringList{u"focus"_s});
    }
};

QTEST_MAIN(TstAccesibilitate)
#include "tst_accesibilitate.moc"
