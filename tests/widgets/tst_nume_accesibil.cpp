/*
 * Checks the names, roles and states that assistive technology gets from ordinary widgets once the
 * naming support is installed. Most tests build a small screen, show it and then read the result
 * through the accessibility interface, because names are expected on shown widgets. A name may
 * come from a tooltip, a nearby label, a placeholder or the widget's children, but one set by the
 * screen itself wins. The last test covers grid cells, whose names are given explicitly and follow
 * the text of the row's header.
 */
#include "widgets/nume_accesibil.h"

#include "widgets/camp_lupa.h"
#include "widgets/selector_data.h"

#include <QAccessible>
#include <QPixmap>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QStandardItemModel>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Reads the name from the accessibility interface, not from the accessibleName property, so names
// that the interface works out by itself count too. A widget without an interface reads as an
// empty string.
QString numeCitit(QWidget *w)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

} // namespace

using namespace Qt::StringLiterals;

// Icon-only buttons are named by their tooltip, as a screen reader reads them.
class TestNumeAccesibil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests and is not undone between them; they all rely on it.
    void initTestCase() { kit::instaleazaNumeAccesibile(); }

    void aShownButtonTakesItsName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("numePropriu");
        // The expected accessibleName property, not what is read aloud: it stays empty for a
        // button with text, because Qt's own interface already reads that text.
        QTest::addColumn<QString>("nume");
        QTest::newRow("icon only") << QString() << u"Șterge"_s << QString() << u"Șterge"_s;
        // Everything after the line break is explanation and stays out of the name.
        QTest::newRow("first line of a long tooltip") << QString() << u"Reîmprospătează\nCitește din nou lista."_s
                                                      << QString() << u"Reîmprospătează"_s;
        QTest::newRow("rich tooltip read as text") << QString() << u"<b>Editează</b> rândul"_s << QString()
                                                   << u"Editează rândul"_s;
        QTest::newRow("a text names it already") << u"Salvează"_s << u"Salvează pe server"_s << QString() << QString();
        QTest::newRow("its own name is kept") << QString() << u"PDF"_s << u"Descarcă PDF"_s << u"Descarcă PDF"_s;
        QTest::newRow("no tooltip, no name") << QString() << QString() << QString() << QString();
    }
    void aShownButtonTakesItsName()
    {
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        QFETCH(QString, numePropriu);
        QFETCH(QString, nume);
        QWidget ecran;
        auto *buton = new QToolButton(&ecran);
        buton->setText(text);
        buton->setToolTip(tooltip);
        if (!numePropriu.isEmpty())
            buton->setAccessibleName(numePropriu);
        ecran.show();
        // The name is looked at only after the show, as no call here asks for it.
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QCOMPARE(buton->accessibleName(), nume);
        // Left out for an empty expectation: the "Salvează" row keeps an empty property, yet its
        // interface still reads the button's text.
        if (!nume.isEmpty())
            QCOMPARE(QAccessible::queryAccessibleInterface(buton)->text(QAccessible::Name), nume);
    }

    // A tooltip that follows the state (a toggle's) renames the button; one cleared leaves no stale name.
    void theNameFollowsItsTooltip()
    {
        QWidget ecran;
        auto *l = new QVBoxLayout(&ecran);
        auto *buton = new QToolButton(&ecran);
        auto *bifa = new QCheckBox(&ecran);
        l->addWidget(buton);
        l->addWidget(bifa);
        buton->setToolTip(u"Blochează"_s);
        bifa->setToolTip(u"Clopoțelul este PORNIT"_s);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QCOMPARE(bifa->accessibleName(), u"Clopoțelul este PORNIT"_s);
        // The window is already shown and no event loop runs before the check, so the rename has
        // to happen while the tooltip changes.
        buton->setToolTip(u"Deblochează"_s);
        QCOMPARE(buton->accessibleName(), u"Deblochează"_s);
        buton->setToolTip(QString());
        QCOMPARE(buton->accessibleName(), QString());
        // A name the screen gives later is its own and stays.
        buton->setAccessibleName(u"Lacăt"_s);
        // The button carried a derived name earlier, yet a new tooltip must not replace the one
        // the screen has set since then.
        buton->setToolTip(u"Blochează"_s);
        QCOMPARE(buton->accessibleName(), u"Lacăt"_s);
    }

    // A field is named by the label that names it, as a screen reader reads it.
    void aFieldIsNamedByItsLabel_data()
    {
        // Picks the branch that builds the layout below; a value that matches no branch, such as
        // "departe", falls to the last one.
        QTest::addColumn<QString>("asezare");
        QTest::addColumn<QString>("nume");
        QTest::newRow("label above in a column") << u"coloana"_s << u"Nume utilizator"_s;
        QTest::newRow("label to the left in a row") << u"rand"_s << u"Nume utilizator"_s;
        QTest::newRow("form layout") << u"forma"_s << u"Nume utilizator"_s;
        QTest::newRow("grid, label to the left") << u"grila"_s << u"Nume utilizator"_s;
        QTest::newRow("label above a row the field opens") << u"randSub"_s << u"Nume utilizator"_s;
        QTest::newRow("rich label read as text") << u"bogat"_s << u"Nume utilizator *"_s;
        QTest::newRow("placeholder only") << u"indemn"_s << u"Caută elev"_s;
        QTest::newRow("a name of its own is kept") << u"propriu"_s << u"Utilizator"_s;
        QTest::newRow("form row of the field and a button") << u"formaRand"_s << u"Nume utilizator"_s;
        QTest::newRow("an icon in front of the field") << u"pictograma"_s << u"Nume utilizator"_s;
        QTest::newRow("label drawn with its icon") << u"cuPictograma"_s << u"Nume utilizator"_s;
        QTest::newRow("label row with a note") << u"randNota"_s << u"Nume utilizator"_s;
        // A button stands between this label and the field, so the two are not neighbours and the
        // field stays unnamed.
        QTest::newRow("a label elsewhere names nothing") << u"departe"_s << QString();
        QTest::newRow("a label that spells an ampersand") << u"ampersand"_s << u"Luni & ani"_s;
    }
    void aFieldIsNamedByItsLabel()
    {
        QFETCH(QString, asezare);
        QFETCH(QString, nume);
        QWidget ecran;
        auto *camp = new QLineEdit(&ecran);
        auto *eticheta = new QLabel(u"Nume utilizator"_s, &ecran);
        if (asezare == u"ampersand")
            eticheta->setText(u"Luni & ani"_s);
        // These five share a column and all get the placeholder, so the rows with a visible label
        // also prove that the label comes before the placeholder.
        if (asezare == u"coloana" || asezare == u"propriu" || asezare == u"indemn" || asezare == u"bogat"
            || asezare == u"ampersand") {
            auto *l = new QVBoxLayout(&ecran);
            // Hidden explicitly, so showing the screen does not bring the label back, and the
            // placeholder is the only source left.
            if (asezare == u"indemn")
                eticheta->hide();
            if (asezare == u"bogat")
                eticheta->setText(u"<b>Nume utilizator</b> *"_s);
            l->addWidget(eticheta);
            l->addWidget(camp);
            camp->setPlaceholderText(u"Caută elev"_s);
            if (asezare == u"propriu")
                camp->setAccessibleName(u"Utilizator"_s);
        } else if (asezare == u"rand") {
            auto *l = new QHBoxLayout(&ecran);
            l->addWidget(eticheta);
            l->addWidget(camp);
        } else if (asezare == u"forma") {
            auto *l = new QFormLayout(&ecran);
            l->addRow(eticheta, camp);
        } else if (asezare == u"grila") {
            auto *l = new QGridLayout(&ecran);
            l->addWidget(eticheta, 0, 0);
            l->addWidget(camp, 0, 1);
        } else if (asezare == u"randSub") {
            // The label and the field are not in the same layout: the label sits in the column and
            // the field opens the nested row under it. The search has to climb from the row to its
            // parent layout.
            auto *l = new QVBoxLayout(&ecran);
            auto *r = new QHBoxLayout;
            l->addWidget(eticheta);
            l->addLayout(r);
            r->addWidget(camp);
            r->addWidget(new QPushButton(u"Verifică"_s, &ecran));
        } else if (asezare == u"formaRand") {
            // The form's field side is a layout here, not the field itself, so asking the form for
            // the field's own label would find nothing.
            auto *l = new QFormLayout(&ecran);
            auto *r = new QHBoxLayout;
            r->addWidget(camp);
            r->addWidget(new QPushButton(u"Verifică"_s, &ecran));
            l->addRow(eticheta, r);
        } else if (asezare == u"pictograma") {
            auto *l = new QVBoxLayout(&ecran);
            auto *r = new QHBoxLayout;
            // A label that holds only a pixmap has no words to give. It stands closest to the
            // field and must be passed over in favour of the text label above.
            auto *ic = new QLabel(&ecran);
            QPixmap p(16, 16);
            p.fill(Qt::gray);
            ic->setPixmap(p);
            l->addWidget(eticheta);
            l->addLayout(r);
            r->addWidget(ic);
            r->addWidget(camp);
        } else if (asezare == u"cuPictograma" || asezare == u"randNota") {
            // The naming label is wrapped in a widget of its own, behind an empty label in the
            // icon's place, so it is not a direct item of the column.
            auto *l = new QVBoxLayout(&ecran);
            auto *rand = new QWidget(&ecran);
            auto *r = new QHBoxLayout(rand);
            r->addWidget(new QLabel(&ecran));
            eticheta->setParent(rand);
            r->addWidget(eticheta);
            // Here the wrapped label also shares its row with a note. The field must take "Nume
            // utilizator" and not "Se încarcă…", although the note is the last text above it.
            if (asezare == u"randNota") {
                auto *note = new QHBoxLayout;
                note->addWidget(rand);
                note->addWidget(new QLabel(u"Se încarcă…"_s, &ecran));
                l->addLayout(note);
            } else {
                l->addWidget(rand);
            }
            l->addWidget(camp);
        } else {
            // The "departe" case, with the button as the barrier.
            auto *l = new QVBoxLayout(&ecran);
            l->addWidget(eticheta);
            l->addWidget(new QPushButton(u"Verifică"_s, &ecran));
            l->addWidget(camp);
        }
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QCOMPARE(numeCitit(camp), nume);
        // The label that names a field is its buddy: its mnemonic reaches the field.
        if (nume == u"Nume utilizator")
            QCOMPARE(eticheta->buddy(), camp);
        // Its "&" is a word: as a buddy it would show as an underline under the next letter.
        if (asezare == u"ampersand")
            QVERIFY(!eticheta->buddy());
    }

    // Every kind of field, and a composite date field, takes its label's name.
    void everyKindOfFieldIsNamed()
    {
        QWidget ecran;
        auto *l = new QFormLayout(&ecran);
        auto *combo = new QComboBox(&ecran);
        auto *editabil = new QComboBox(&ecran);
        // An editable combo box holds a line edit inside, but the name is asked of the combo box
        // itself.
        editabil->setEditable(true);
        auto *spin = new QSpinBox(&ecran);
        auto *text = new QPlainTextEdit(&ecran);
        auto *data = new kit::SelectorData(LimiteData::implicite(), std::nullopt, &ecran);
        l->addRow(new QLabel(u"Clasa"_s, &ecran), combo);
        l->addRow(new QLabel(u"Școala"_s, &ecran), editabil);
        l->addRow(new QLabel(u"Număr de ore"_s, &ecran), spin);
        l->addRow(new QLabel(u"Mențiuni"_s, &ecran), text);
        l->addRow(new QLabel(u"Data"_s, &ecran), data);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QCOMPARE(numeCitit(combo), u"Clasa"_s);
        QCOMPARE(numeCitit(editabil), u"Școala"_s);
        QCOMPARE(numeCitit(spin), u"Număr de ore"_s);
        QCOMPARE(numeCitit(text), u"Mențiuni"_s);
        // The form's label belongs to the composite, while the focus goes to the field inside it,
        // so the name has to be passed on to camp().
        QCOMPARE(numeCitit(data->camp()), u"Data"_s);
    }

    // Icon buttons a name does not come with: the glyph back arrow, a search field's icons, a
    // toggle without text beside its label, a table's cell of buttons, a list under its title.
    void iconsAndContainersAreNamed()
    {
        QWidget ecran;
        auto *l = new QVBoxLayout(&ecran);
        // Two arrows with the same glyph: without a tooltip it reads "Înapoi", and with one the
        // tooltip is preferred to the glyph.
        auto *inapoi = new QToolButton(&ecran);
        inapoi->setText(u"←"_s);
        auto *inapoiCuSfat = new QToolButton(&ecran);
        inapoiCuSfat->setText(u"←"_s);
        inapoiCuSfat->setToolTip(u"Înapoi la meniu"_s);
        QLineEdit *cautare = kit::campCuLupa(&ecran, u"cautare"_s, u"Caută"_s);
        cautare->setClearButtonEnabled(true);
        auto *rand = new QHBoxLayout;
        rand->addWidget(new QLabel(u"Clopoțel"_s, &ecran));
        // Has neither text nor tooltip, so the label to its left is its only source.
        auto *comutator = new QCheckBox(&ecran);
        rand->addWidget(comutator);
        auto *titlu = new QLabel(u"Conturi"_s, &ecran);
        auto *tabel = new QTableView(&ecran);
        auto *model = new QStandardItemModel(1, 2, tabel);
        tabel->setModel(model);
        // Created without a parent because setIndexWidget() hands it over to the table.
        auto *celula = new QWidget;
        auto *cl = new QHBoxLayout(celula);
        auto *edit = new QToolButton(celula);
        // The two buttons get their names differently, one from its tooltip and one from its text,
        // and the cell's name must join both in order.
        edit->setToolTip(u"Editează"_s);
        cl->addWidget(edit);
        cl->addWidget(new QPushButton(u"Șterge"_s, celula));
        tabel->setIndexWidget(model->index(0, 1), celula);
        l->addWidget(inapoi);
        l->addWidget(inapoiCuSfat);
        l->addWidget(cautare);
        l->addLayout(rand);
        l->addWidget(titlu);
        l->addWidget(tabel);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        // The clear button only shows once the field has text, and the loop below counts visible
        // icons only.
        QTest::keyClicks(cautare, u"Ion"_s);
        QCOMPARE(numeCitit(inapoi), u"Înapoi"_s);
        QCOMPARE(numeCitit(inapoiCuSfat), u"Înapoi la meniu"_s);
        QStringList iconite;
        for (QToolButton *b : cautare->findChildren<QToolButton *>())
            if (b->isVisible())
                iconite.append(numeCitit(b));
        // Sorted so that the comparison does not depend on the order in which the icons were
        // created.
        iconite.sort();
        QCOMPARE(iconite, (QStringList{u"Caută"_s, u"Golește"_s}));
        QCOMPARE(numeCitit(cautare), u"Caută"_s);
        QCOMPARE(numeCitit(comutator), u"Clopoțel"_s);
        QCOMPARE(numeCitit(tabel), u"Conturi"_s);
        // Retried, since the cell's name is put together from its buttons and may arrive after
        // they are named.
        QTRY_COMPARE(numeCitit(celula), u"Editează, Șterge"_s);
    }

    // Checkable push and tool buttons read as what they are, not as check boxes.
    void checkableButtonsReadAsWhatTheyAre()
    {
        QWidget ecran;
        auto *l = new QHBoxLayout(&ecran);
        auto *cip = new QPushButton(u"Doar restanțe"_s, &ecran);
        cip->setCheckable(true);
        auto *alegeri = new QButtonGroup(&ecran);
        auto *taburi = new QButtonGroup(&ecran);
        // Called while the group is still empty, so the buttons added afterwards must be read as
        // tabs too.
        kit::caTaburi(taburi);
        QList<QToolButton *> butoane;
        // Buttons 0 and 1 go to the plain group and 2 and 3 to the tab group, each with its index
        // as its id.
        for (int i = 0; i < 4; ++i) {
            auto *b = new QToolButton(&ecran);
            b->setText(u"Opțiunea %1"_s.arg(i));
            b->setCheckable(true);
            (i < 2 ? alegeri : taburi)->addButton(b, i);
            l->addWidget(b);
            butoane.append(b);
        }
        butoane[3]->setChecked(true);
        l->addWidget(cip);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QAccessibleInterface *iCip = QAccessible::queryAccessibleInterface(cip);
        QCOMPARE(iCip->role(), QAccessible::Button);
        // The role is that of a plain button, so the checkable state is what still tells the
        // listener that it can be switched on.
        QVERIFY(iCip->state().checkable);
        QCOMPARE(iCip->text(QAccessible::Name), u"Doar restanțe"_s);
        // A checkable button in an exclusive group is one choice among several, hence the radio
        // button role; QButtonGroup is exclusive by default.
        QCOMPARE(QAccessible::queryAccessibleInterface(butoane[0])->role(), QAccessible::RadioButton);
        QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(butoane[3]);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QVERIFY(tab->state().selected);
        QVERIFY(!QAccessible::queryAccessibleInterface(butoane[2])->state().selected);
        // The reader's press is a click the screen hears.
        int clicuri = 0;
        // idClicked comes from a click and not from setChecked(), so a press that only changed the
        // state would leave the counter at 0.
        connect(taburi, &QButtonGroup::idClicked, &ecran, [&clicuri] { ++clicuri; });
        QAccessibleInterface *alt = QAccessible::queryAccessibleInterface(butoane[2]);
        alt->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicuri, 1);
        QVERIFY(butoane[2]->isChecked());
        // A plain check box keeps its own role.
        auto *bifa = new QCheckBox(u"Bifă"_s, &ecran);
        QCOMPARE(QAccessible::queryAccessibleInterface(bifa)->role(), QAccessible::CheckBox);
    }

    // A grid's cell reads as a sighted user reads it: its row's header, then its column's;
    // typing in the row's header renames the row's cells, an empty header reads the row's place.
    void aGridCellReadsItsRowAndColumn_data()
    {
        // Both kinds of header are tried because QLineEdit and QTextEdit store their text and
        // report its changes differently.
        QTest::addColumn<bool>("antetText");
        QTest::newRow("a line field heads the row") << false;
        QTest::newRow("a multi-line field heads the row") << true;
    }
    void aGridCellReadsItsRowAndColumn()
    {
        QFETCH(bool, antetText);
        QWidget ecran;
        auto *grila = new QGridLayout(&ecran);
        grila->addWidget(new QLabel(u"Disciplina"_s, &ecran), 0, 0);
        grila->addWidget(new QLabel(u"IX"_s, &ecran), 0, 1);
        // The cast gives both branches a common type; without it the conditional would mix two
        // unrelated pointer types.
        QWidget *antet = antetText ? static_cast<QWidget *>(new QTextEdit(&ecran)) : new QLineEdit(&ecran);
        auto *medie = new QLineEdit(&ecran);
        grila->addWidget(antet, 1, 0);
        grila->addWidget(medie, 1, 1);
        // The header is named with fixed text. The cell below is tied to the header widget
        // instead, with "Rândul 1" as the words to use while that header is empty.
        kit::numeCelula(antet, u"Rândul 1"_s, u"Disciplina"_s);
        kit::numeCelula(medie, antet, u"IX"_s, u"Rândul 1"_s);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        // The label above the first row's cell names it no more than the screen's name.
        QCOMPARE(numeCitit(antet), u"Rândul 1, Disciplina"_s);
        QCOMPARE(numeCitit(medie), u"Rândul 1, IX"_s);
        antet->setFocus();
        QTest::keyClicks(antet, u"Istorie"_s);
        QCOMPARE(numeCitit(medie), u"Istorie, IX"_s);
        // Typing in the header renames the cells of its row, not the header itself, whose text is
        // already read as its value.
        QCOMPARE(numeCitit(antet), u"Rândul 1, Disciplina"_s);
        // "Istorie" has seven letters, so ten presses surely empty the field; the three extra ones
        // do nothing.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(antet, Qt::Key_Backspace);
        QCOMPARE(numeCitit(medie), u"Rândul 1, IX"_s);

        // A row that moved is named again: the new call alone speaks for the cell.
        kit::numeCelula(medie, antet, u"X"_s, u"Rândul 2"_s);
        // The header is empty at this point, so the new fallback "Rândul 2" is read, together with
        // the new column "X".
        QCOMPARE(numeCitit(medie), u"Rândul 2, X"_s);
        QTest::keyClicks(antet, u"Chimie"_s);
        QCOMPARE(numeCitit(medie), u"Chimie, X"_s);
        // A second call must replace the cell's helper object, not add another. If the first one
        // stayed, it would still react to the header and could put "IX" back.
        QCOMPARE(medie->findChildren<QObject *>(u"veridanNumeCelula"_s).size(), 1);
    }
};

// Supplies the main() with a QApplication that widgets need. The moc include has to follow the
// class, because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestNumeAccesibil)
#include "tst_nume_accesibil.moc"
