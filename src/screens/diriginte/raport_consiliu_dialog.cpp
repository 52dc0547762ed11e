/*
 * Edits one set of report options, m_optiuni, which starts from the defaults passed in. The
 * widgets write their values straight into it as the user changes them, so there is no separate
 * step that collects the form on accept. Changes that can affect other widgets, namely the dates
 * and the check boxes, are followed by _actualizeaza, which copies the state back to the date
 * fields, the page-break box and the generate button. The dialog itself produces no PDF; it ends
 * in accept or reject.
 */
#include "screens/diriginte/raport_consiliu_dialog.h"

#include "core/ceas.h"
#include "core/limite_data.h"
#include "widgets/campuri_formular.h"
#include "widgets/selector_data.h"
#include "widgets/flow_layout.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Plain text is forced because QLabel otherwise guesses the format and could read a title as
// markup.
QLabel *titluSectiuneRaport(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    return l;
}

// `bifa`: a dense check-box row, box first; a cleared box counts as off.
QCheckBox *bifa(const QString &text, const QString &nume, bool *valoare, std::function<void()> dupa, QWidget *parent)
{
    // The initial state is set before the connection is made, so filling the form does not call
    // `dupa`, which would reach widgets the constructor has not created yet. `valoare` is kept as
    // a raw pointer and must outlive the box; here it points into the dialog's m_optiuni.
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(nume);
    c->setChecked(*valoare);
    QObject::connect(c, &QCheckBox::toggled, parent, [valoare, dupa = std::move(dupa)](bool on) {
        *valoare = on;
        // Runs after the value is stored, because the callback reads the options to decide what to
        // show and enable.
        dupa();
    });
    return c;
}

QWidget *campCuEticheta(const QString &eticheta, QWidget *camp, QWidget *parent)
{
    // The caller needs the outer widget, with the label included, to place in its layout; that is
    // the parent of what cutieCamp returns.
    return kit::cutieCamp(eticheta, camp, parent)->parentWidget();
}

} // namespace

RaportConsiliuDialog::RaportConsiliuDialog(situatie_raport::OptiuniDialog implicite, QList<Perioada> perioade,
                                           SituatieDate date, QStringList coloane, QWidget *parent)
    : QDialog(parent), m_optiuni(std::move(implicite)), m_perioade(std::move(perioade)), m_date(std::move(date))
{
    setObjectName(u"raportConsiliuDialog"_s);
    setWindowTitle(u"Raport PDF pentru consiliu"_s);
    auto *root = new QVBoxLayout(this);
    auto *scroll = kit::zonaDerulata(this);
    auto *corp = new QWidget(scroll);
    corp->setFixedWidth(580);
    auto *v = new QVBoxLayout(corp);
    v->setSpacing(10);
    // Uses members that are assigned further down, so it may only run from signals raised once the
    // form is built.
    const auto actualizeaza = [this] { _actualizeaza(); };

    v->addWidget(titluSectiuneRaport(u"Perioada"_s, corp));
    auto *chips = new QWidget(corp);
    auto *flow = new kit::FlowLayout(chips, 6);
    for (const Perioada &p : m_perioade) {
        auto *chip = new QPushButton(p.eticheta(), chips);
        chip->setObjectName(u"perioadaRaport"_s);
        chip->setProperty("cheie", p.cheie());
        chip->setProperty("role", u"chip"_s);
        // The period is captured by copy, while today's date is asked for at the click, so a
        // dialog left open past midnight still uses the right day. Both ends are assigned together
        // before the fields are refreshed.
        connect(chip, &QPushButton::clicked, this, [this, p] {
            std::tie(m_optiuni.de, m_optiuni.panaLa) = situatie_raport::capete(p, m_date, ceas::azi());
            _actualizeaza();
        });
        flow->addWidget(chip);
    }
    v->addWidget(chips);

    auto *date2 = new QHBoxLayout;
    const LimiteData limite(situatie_raport::kPrimaZi, situatie_raport::kUltimaZi);
    m_de = new kit::SelectorData(limite, m_optiuni.de, corp);
    m_de->setObjectName(u"deLa"_s);
    m_panaLa = new kit::SelectorData(limite, m_optiuni.panaLa, corp);
    m_panaLa->setObjectName(u"panaLa"_s);
    // A day typed or picked: a start after the end moves the end to it, an end before the
    // start moves the start.
    connect(m_de, &kit::SelectorData::schimbata, this, [this](std::optional<QDate> zi) {
        // An empty value is ignored, and so is a day already stored, which stops any echo. With an
        // end of 10 May, picking a start of 20 May moves the end to the 20th; _actualizeaza then
        // writes the 20th into the other field, and if that field reports the change, its handler
        // finds the same day and does nothing.
        if (zi && *zi != m_optiuni.de) {
            m_optiuni.alegeDe(*zi);
            _actualizeaza();
        }
    });
    connect(m_panaLa, &kit::SelectorData::schimbata, this, [this](std::optional<QDate> zi) {
        if (zi && *zi != m_optiuni.panaLa) {
            m_optiuni.alegePanaLa(*zi);
            _actualizeaza();
        }
    });
    date2->addWidget(campCuEticheta(u"De la"_s, m_de, corp), 1);
    date2->addWidget(campCuEticheta(u"Până la"_s, m_panaLa, corp), 1);
    v->addLayout(date2);

    m_prezentata = new QComboBox(corp);
    m_prezentata->setObjectName(u"prezentataIn"_s);
    // The entry with empty text is shown as "(fără mențiune)", but its item data stays empty, and
    // it is the data that goes into the options.
    for (const QString &c : situatie_raport::kPrezentataIn)
        m_prezentata->addItem(c.isEmpty() ? u"(fără mențiune)"_s : c, c);
    // A value not in the list gives -1, which is raised to 0 so the box shows its first entry
    // instead of none.
    m_prezentata->setCurrentIndex(std::max(0, int(situatie_raport::kPrezentataIn.indexOf(m_optiuni.prezentataIn))));
    connect(m_prezentata, &QComboBox::currentIndexChanged, this, [this] {
        m_optiuni.prezentataIn = m_prezentata->currentData().toString();
    });
    v->addWidget(campCuEticheta(u"Prezentată în"_s, m_prezentata, corp));

    v->addWidget(titluSectiuneRaport(u"Ce intră în raport"_s, corp));
    m_negative = bifa(u"Semnalările negative"_s, u"bifaNegative"_s, &m_optiuni.negative, actualizeaza, corp);
    m_pozitive = bifa(u"Aprecierile pozitive"_s, u"bifaPozitive"_s, &m_optiuni.pozitive, actualizeaza, corp);
    m_mesaje = bifa(u"Mesajele scrise de profesori"_s, u"bifaMesaje"_s, &m_optiuni.mesaje, actualizeaza, corp);
    for (QCheckBox *c : {m_negative, m_pozitive, m_mesaje})
        v->addWidget(c);

    auto *rand = new QHBoxLayout;
    m_coloana = new QComboBox(corp);
    m_coloana->setObjectName(u"coloanaRaport"_s);
    m_coloana->setMaximumWidth(300);
    // Keeps a long discipline name from widening the form: the size hint is based on 18
    // characters, not on the longest entry, and the width is capped at 300 pixels.
    m_coloana->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_coloana->setMinimumContentsLength(18);
    // Added without item data on purpose: the missing data is what marks "no filter" in the
    // handler below.
    m_coloana->addItem(u"Toate disciplinele"_s);
    for (const QString &c : coloane)
        m_coloana->addItem(c, c);
    if (m_optiuni.coloana)
        m_coloana->setCurrentIndex(std::max(0, m_coloana->findData(*m_optiuni.coloana)));
    connect(m_coloana, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant d = m_coloana->currentData();
        // The first entry yields an invalid QVariant and becomes nullopt; any other entry stores
        // its column name.
        m_optiuni.coloana = d.isValid() ? std::optional<QString>(d.toString()) : std::nullopt;
    });
    m_minim = new QComboBox(corp);
    m_minim->setObjectName(u"minimRaport"_s);
    // The item data is the threshold itself, so 0 stands for no minimum and the handler can store
    // the number as it is.
    m_minim->addItem(u"Toți elevii cu observații"_s, 0);
    for (int prag : situatie_raport::kPraguriNegative)
        m_minim->addItem(u"Cel puțin "_s + QString::number(prag) + u" semnalări negative"_s, prag);
    m_minim->setCurrentIndex(std::max(0, m_minim->findData(m_optiuni.minimNegative)));
    connect(m_minim, &QComboBox::currentIndexChanged, this, [this] {
        m_optiuni.minimNegative = m_minim->currentData().toInt();
    });
    rand->addWidget(campCuEticheta(u"Disciplina"_s, m_coloana, corp), 1);
    rand->addWidget(campCuEticheta(u"Elevii"_s, m_minim, corp), 1);
    v->addLayout(rand);

    m_ordine = new QComboBox(corp);
    m_ordine->setObjectName(u"ordineRaport"_s);
    m_ordine->addItem(u"Cele mai multe semnalări negative întâi"_s, true);
    m_ordine->addItem(u"Alfabetică"_s, false);
    // Relies on the order of the two addItem calls: index 0 holds true, index 1 false.
    m_ordine->setCurrentIndex(m_optiuni.sortareNegative ? 0 : 1);
    connect(m_ordine, &QComboBox::currentIndexChanged, this, [this] {
        m_optiuni.sortareNegative = m_ordine->currentData().toBool();
    });
    v->addWidget(campCuEticheta(u"Ordinea elevilor"_s, m_ordine, corp));

    m_detaliere = bifa(u"Detalierea pe elevi — fiecare observație, pe zile, cu disciplina și mesajul profesorului"_s,
                       u"bifaDetaliere"_s, &m_optiuni.detaliere, actualizeaza, corp);
    m_paginaNoua = bifa(u"Fiecare elev pe pagină nouă"_s, u"bifaPaginaNoua"_s, &m_optiuni.paginaNoua, actualizeaza, corp);
    v->addWidget(m_detaliere);
    v->addWidget(m_paginaNoua);
    auto *nota = new QLabel(u"Documentul conține date personale ale elevilor — se folosește doar în ședința consiliului."_s,
                            corp);
    nota->setWordWrap(true);
    kit::ton(nota, kit::Ton::secundar);
    nota->setStyleSheet(u"font-size:12pt;"_s);
    v->addWidget(nota);
    v->addStretch();
    scroll->setWidget(corp);
    root->addWidget(scroll, 1);

    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    m_genereaza = butoane->addButton(u"Generează PDF"_s, QDialogButtonBox::AcceptRole);
    m_genereaza->setObjectName(u"genereazaPdf"_s);
    m_genereaza->setIcon(kit::pictograma(u"picture_as_pdf"_s, QColor(0xC6, 0x28, 0x28), 18));
    connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(butoane);
    resize(620, 640);
    // Must stay after all the widgets are created, since _actualizeaza dereferences the date
    // fields, the page-break box and the generate button. It gives them their first visible and
    // enabled state.
    _actualizeaza();
}

void RaportConsiliuDialog::_actualizeaza()
{
    // Only a field whose day moved is rewritten: the one being typed into keeps its text.
    if (m_de->data() != m_optiuni.de)
        m_de->setData(m_optiuni.de);
    if (m_panaLa->data() != m_optiuni.panaLa)
        m_panaLa->setData(m_optiuni.panaLa);
    // Starting each pupil on a new page only matters with the per-pupil detail, so the box is
    // hidden without it. Hiding does not change m_optiuni.paginaNoua, and the earlier choice is
    // back when the detail is switched on again.
    m_paginaNoua->setVisible(m_optiuni.detaliere);
    // The options decide whether a report can be generated, and this button is the only place the
    // dialog applies that; accept itself checks nothing further.
    m_genereaza->setEnabled(m_optiuni.poateGenera());
}
