/*
 * Adapts the general exam column screen to the annual qualifiers of primary classes. The base
 * receives the wording, colours and service calls as one set of values, then calls back through
 * the overrides for the header, the discipline labels, the rows and the opening of a pupil.
 * Opening a pupil builds a sheet with the year's qualifiers and one chip for each possible
 * average. A press closes the sheet and hands the request to the base's write routine, together
 * with the class and column that were on show when the sheet was opened.
 */
#include "screens/cadre/medie_primar_screen.h"

#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/examene_reguli.h"
#include "screens/cadre/examene_ui.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kTeal(0x00, 0x79, 0x6B);

ExamenColoanaScreen::Texte texte()
{
    ExamenColoanaScreen::Texte t;
    t.titlu = u"Medii anuale (primar)"_s;
    t.culoare = kTeal;
    t.bandaInchis = QColor(0x00, 0x4D, 0x40);
    t.bandaDeschis = QColor(0xE0, 0xF2, 0xF1);
    t.banda = u"Doar clasele I–IV (la clasa pregătitoare NU se pun calificative). Media anuală la fiecare disciplină "
              u"se încheie prin calificativ (FB/B/S/I). Vedeți toate calificativele elevului de la toți profesorii "
              u"coloanei."_s;
    t.faraClase = u"Nu aveți clase I–IV la care predați.\n\n(La clasa pregătitoare nu se pun calificative. Catalogul "
                  u"clasei trebuie configurat de diriginte, cu disciplinele dvs.)"_s;
    t.eroareClase = u"Nu s-au putut încărca clasele de primar. Verificați conexiunea."_s;
    t.cheieValida = u"is_primar"_s;
    t.mesajInvalida = u"Această clasă nu este de ciclu primar (medii prin calificativ doar la clasele "
                      u"pregătitoare–IV)."_s;
    t.mesajFaraDiscipline = u"Nu aveți catedre la această clasă (verificați construirea catalogului de către "
                            u"diriginte)."_s;
    t.etichetaDisciplina = u"Disciplina"_s;
    t.disciplineDoarValida = true;
    t.alegetiClasa = u"Alegeți clasa de primar."_s;
    t.alegetiDisciplina = u"Alegeți disciplina pentru a vedea elevii."_s;
    t.faraElevi = u"Nu există elevi în această clasă."_s;
    t.cheieCalificative = u"calificative_lookup"_s;
    // The requests are given as member function pointers, so they are bound to no service object
    // here; one has to be supplied at the call.
    t.cereClase = &CadreApiService::getMediePrimarClasePrimar;
    t.cereDiscipline = &CadreApiService::getMediePrimarDiscipline;
    t.cereLista = &CadreApiService::getMediePrimarLista;
    return t;
}

} // namespace

MediePrimarScreen::MediePrimarScreen(QWidget *parent) : ExamenColoanaScreen(texte(), parent)
{
    setObjectName(u"mediePrimarScreen"_s);
    // Started from this constructor's body because the overrides of this class are not yet in
    // force while the base constructor runs; virtual calls made there would miss them.
    _porneste();
}

void MediePrimarScreen::_aplicaLista(const QJsonObject &data)
{
    // Emptied first, so the names of the previous column never mix with the new ones. If the key
    // is absent, the array is empty and the list stays empty too.
    m_profesoriPeColoana.clear();
    for (const QJsonValue &p : data.value(u"profesori_coloana").toArray())
        m_profesoriPeColoana.append(examene::text(p));
}

QString MediePrimarScreen::_etichetaDisciplina(const QJsonObject &disciplina) const
{
    return examene::text(disciplina.value(u"disciplina"));
}

QWidget *MediePrimarScreen::_antetLista(QWidget *parent)
{
    // No teachers means no header widget at all, told to the caller by a null pointer.
    if (m_profesoriPeColoana.isEmpty())
        return nullptr;
    auto *antet = new QLabel(u"Profesori pe coloană: "_s + m_profesoriPeColoana.join(u", "_s), parent);
    antet->setObjectName(u"profesoriColoana"_s);
    antet->setWordWrap(true);
    kit::suprafata(antet, kit::Suprafata::neutru);
    antet->setStyleSheet(u"font-style:italic;padding:8px 16px;"_s);
    QFont font = antet->font();
    // Nine tenths of the current size, so a 10 point font becomes 9 points.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    antet->setFont(font);
    return antet;
}

kit::RandCard MediePrimarScreen::_rand(const QJsonObject &elev) const
{
    using examene_ui::Semn;
    const examene::RandMediePrimar r = examene::randMediePrimar(elev);
    // A pupil with an average gets its label on a coloured disc and again as the "Media" text. One
    // without gets a grey disc with no label and a sign for adding on the right.
    if (r.medie)
        return examene_ui::randElev(elev, {r.eticheta, Semn::Editare, r.culoare, Qt::white}, r.subtitlu, examene::kGri,
                                    u"Media: "_s + r.eticheta, r.culoare);
    kit::RandCard rand = examene_ui::randElev(elev, {QString(), Semn::Editare, QColor(0xEE, 0xEE, 0xEE), examene::kGri},
                                              r.subtitlu, examene::kGri, QString(), {});
    examene_ui::semnDreapta(rand, Semn::Adaugare, kTeal, u"Adaugă media"_s);
    return rand;
}

void MediePrimarScreen::_deschide(const QJsonObject &elev)
{
    _showMediePicker(elev);
}

void MediePrimarScreen::_showMediePicker(const QJsonObject &elev)
{
    // Without a class and column on show there is no target for a save, so no sheet is opened.
    if (!afisat())
        return;
    const examene::RandMediePrimar r = examene::randMediePrimar(elev);
    // A copy, captured by the buttons below: the write goes to the class and column this pupil
    // came from, even if the screen's own choice changes while the sheet is open.
    const Afisat unde = *afisat();
    const int idElev = examene::intregSau(elev.value(u"id_elevi_siiir"), 0);

    auto *foaie = new examene_ui::Foaie(this);
    foaie->setObjectName(u"foaieMedie"_s);
    QVBoxLayout *exterior = foaie->continut();
    auto *scroll = kit::zonaDerulata(foaie);
    auto *interior = new QWidget(scroll);
    interior->setObjectName(u"interiorFoaie"_s);
    kit::suprafata(interior, kit::Suprafata::alb);
    auto *layout = new QVBoxLayout(interior);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(examene_ui::titluFoaie(examene::text(elev.value(u"nume")), interior));
    layout->addWidget(examene_ui::textGri(stare().numeDisciplinaAleasa, interior));
    layout->addSpacing(6);
    layout->addWidget(new QLabel(u"Calificativele din timpul anului (toți profesorii):"_s, interior));
    if (r.calificativeAn.isEmpty()) {
        auto *niciunul = new QLabel(u"— niciun calificativ înregistrat —"_s, interior);
        niciunul->setObjectName(u"faraCalificativeAn"_s);
        kit::ton(niciunul, kit::Ton::secundar);
        layout->addWidget(niciunul);
    } else {
        auto *grila = new QGridLayout;
        grila->setSpacing(6);
        constexpr int kPeRand = 10;
        for (int i = 0; i < r.calificativeAn.size(); ++i) {
            auto *c = new QLabel(r.calificativeAn.at(i), interior);
            c->setObjectName(u"calificativAn"_s);
            c->setAlignment(Qt::AlignCenter);
            kit::insigna(c, kit::Ton::secundar);
            // Fills rows of ten from the left: the badge with index 23 lands in row 2, column 3,
            // both counted from 0.
            grila->addWidget(c, i / kPeRand, i % kPeRand);
        }
        // Column 10 lies just past the last badge and takes the spare width, which keeps the
        // badges packed to the left.
        grila->setColumnStretch(kPeRand, 1);
        layout->addLayout(grila);
    }
    auto *linie = kit::linieSeparare(interior);
    layout->addWidget(linie);
    layout->addWidget(new QLabel(u"Media anuală (calificativ):"_s, interior));
    auto *chipuri = new QHBoxLayout;
    for (const QJsonObject &c : stare().calificative) {
        const int id = examene::intregSau(c.value(u"id"), 0);
        // Compares ids, not names, so the chip of the saved average is the one drawn as selected.
        const bool selectat = r.selectat == id;
        const examene::CuloriChip culori = examene::culoriChip(examene::culoareCalificativ(id), selectat);
        QPushButton *chip =
            examene_ui::chip(examene::text(c.value(u"nume")), culori.fond, culori.text, selectat, id, interior);
        // The handler runs after this method has returned, so the target and the ids are captured
        // by value; references to these locals would dangle.
        connect(chip, &QPushButton::clicked, this, [this, foaie, unde, idElev, id] {
            foaie->close();
            _save(unde, idElev, id);
        });
        chipuri->addWidget(chip);
    }
    chipuri->addStretch();
    layout->addLayout(chipuri);
    // The delete button depends on its own flag from the row rules, not on whether a chip is
    // selected.
    if (r.poateSterge) {
        QPushButton *sterge = examene_ui::butonSterge(u"Șterge media"_s, interior);
        connect(sterge, &QPushButton::clicked, this, [this, foaie, unde, idElev] {
            foaie->close();
            _delete(unde, idElev);
        });
        layout->addWidget(sterge, 0, Qt::AlignLeft);
    }
    layout->addWidget(
        examene_ui::textGri(u"O singură medie anuală pe elev, la această disciplină. Poate fi modificată oricând."_s,
                            interior, 9.5));
    scroll->setWidget(interior);
    // Asks for the content's height plus 40, up to 480: a content of 300 gives 340, while one of
    // 700 gives 480 and is scrolled.
    scroll->setMinimumHeight(std::min(interior->sizeHint().height() + 40, 480));   // wrapped lines grow once laid out
    exterior->addWidget(scroll);
    foaie->deschide();
}

void MediePrimarScreen::_save(const Afisat &unde, int idElev, int calificativ)
{
    // Only the request is described here; the base supplies the service, the class and the order
    // number when it calls the function. The pupil and qualifier are captured by value, so they do
    // not depend on this call's arguments still existing.
    _scrie(
        unde,
        [idElev, calificativ](CadreApiService &api, ClassRoom clasa, int ordine) {
            return api.saveMediePrimar(std::move(clasa), idElev, calificativ, ordine);
        },
        false);
}

void MediePrimarScreen::_delete(const Afisat &unde, int idElev)
{
    _scrie(
        unde,
        [idElev](CadreApiService &api, ClassRoom clasa, int ordine) {
            // Needs no qualifier, since the pupil, class and order number are enough to name the
            // average. The closing true marks this write as a deletion, where the save passes
            // false.
            return api.deleteMediePrimar(std::move(clasa), idElev, ordine);
        },
        true);
}
