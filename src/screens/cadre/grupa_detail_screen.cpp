#include "screens/cadre/grupa_detail_screen.h"

#include "core/cadre/grupa_detail_logic.h"
#include "core/cadre/grupe_virtuale_logic.h"
#include "core/providers/cadre_api_provider.h"
#include "screens/cadre/cadre_ui.h"
#include "screens/cadre/elev_ui.h"
#include "screens/cadre/grupa_membri_editor_screen.h"
#include "screens/cadre/grupe_ui.h"
#include "screens/cadre/home_cadre_state.h"
#include "screens/cadre/student_detail_screen.h"
#include "widgets/card_clic.h"
#include "widgets/pagini_stare.h"
#include "widgets/veridan_app_bar.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace grupe_ui;

namespace {

enum PaginaGrupaDetail { IncarcareGrupa, EroareGrupa, GolGrupa, ListaGrupa };   // the first two as grupe_ui expects them

} // namespace

GrupaDetailScreen::GrupaDetailScreen(GrupaVirtuala grupa, QWidget *parent) : QWidget(parent), m_grupa(std::move(grupa))
{
    setObjectName(u"grupaDetailScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new VeridanAppBar(u"Grupa: "_s + m_grupa.nume, this));
    QWidget *bara = nullptr;
    QHBoxLayout *actiuni = baraActiuni(this, &bara);
    actiuni->addStretch();
    QToolButton *membri = butonActiune(u"Adaugă / scoate elevi"_s, u"Adaugă / scoate elevi"_s, bara);
    membri->setObjectName(u"editeazaMembri"_s);
    connect(membri, &QToolButton::clicked, this, &GrupaDetailScreen::editeazaMembri);
    actiuni->addWidget(membri);
    QToolButton *reload = butonActiune(u"Reîncarcă"_s, u"Reîncarcă"_s, bara);
    reload->setObjectName(u"reincarca"_s);
    reload->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(reload, &QToolButton::clicked, this, &GrupaDetailScreen::reincarca);
    actiuni->addWidget(reload);
    root->addWidget(bara);

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);
    m_stack->addWidget(kit::paginaIncarcare(m_stack, u"Se încarcă elevii grupei..."_s));
    const kit::PaginaEroare eroare = kit::paginaEroare(m_stack, 64);
    m_eroare = eroare.text;
    m_eroare->setStyleSheet(u"color:"_s + kRosuEroare + u';');
    connect(eroare.reincearca, &QPushButton::clicked, this, &GrupaDetailScreen::reincarca);
    m_stack->addWidget(eroare.pagina);

    auto *gol = new QWidget(m_stack);
    auto *gl = new QVBoxLayout(gol);
    gl->addStretch();
    QLabel *faraElevi = eticheta(u"Grupa nu are încă elevi."_s, gol);
    faraElevi->setObjectName(u"gol"_s);
    gl->addWidget(faraElevi, 0, Qt::AlignCenter);
    auto *alege = new QPushButton(u"Alege elevii"_s, gol);
    alege->setObjectName(u"alegeElevii"_s);
    alege->setStyleSheet(u"QPushButton{background:%1;color:white;border-radius:4px;padding:8px 18px;}"_s
                             .arg(kVerdeInchis));
    connect(alege, &QPushButton::clicked, this, &GrupaDetailScreen::editeazaMembri);
    gl->addWidget(alege, 0, Qt::AlignCenter);
    gl->addStretch();
    m_stack->addWidget(gol);

    m_lista = paginaLista(m_stack);

    reincarca();
}

void GrupaDetailScreen::reincarca()
{
    porneste(this, [this] { return _loadData(); });
}

QCoro::Task<> GrupaDetailScreen::_loadData()
{
    const quint64 cerere = ++m_cerere;
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    QPointer<GrupaDetailScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();

    auto membri = api->getGrupaMembri(m_grupa.id);
    auto discipline = api->getSubjects();
    auto note = api->getGradeValues();
    std::optional<QString> eroare;
    QList<GrupaMembru> m;
    QList<Subject> d;
    QList<GradeValue> n;
    try { m = co_await std::move(membri); } catch (const std::exception &x) { eroare = grupe_logic::mesajEroare(x); }
    try { d = co_await std::move(discipline); } catch (const std::exception &x) { eroare = eroare.value_or(grupe_logic::mesajEroare(x)); }
    try { n = co_await std::move(note); } catch (const std::exception &x) { eroare = eroare.value_or(grupe_logic::mesajEroare(x)); }

    if (!self || cerere != m_cerere)
        co_return;
    if (eroare) {
        m_stare.eroare = eroare;
    } else {
        m_stare.membri = std::move(m);
        m_stare.discipline = std::move(d);
        m_stare.note = std::move(n);
    }
    m_stare.loading = false;
    _deseneaza();
    Q_EMIT incarcat();
}

void GrupaDetailScreen::_deseneaza()
{
    if (incarcareSauEroare(m_stack, m_stare.loading, m_stare.eroare, m_eroare))
        return;
    kit::goleste(m_lista);
    if (m_stare.membri.isEmpty()) {
        m_stack->setCurrentIndex(GolGrupa);
        return;
    }
    QLabel *sus = eticheta(grupa_detail::linieSus(m_grupa, m_stare.membri.size()), nullptr, 9, false, u"grey"_s);
    sus->setObjectName(u"linieSus"_s);
    m_lista->addWidget(sus);
    for (const grupa_detail::Rand &rand : grupa_detail::randuri(m_stare.membri)) {
        if (rand.antet) {
            QLabel *antet = eticheta(*rand.antet, nullptr, 0, true, u"grey"_s);
            antet->setObjectName(u"antetClasa"_s);
            m_lista->addWidget(antet);
        }
        m_lista->addWidget(_buildElevCard(rand.membru, rand.numar));
    }
    m_lista->addStretch();
    m_stack->setCurrentIndex(ListaGrupa);
}

QWidget *GrupaDetailScreen::_buildElevCard(const GrupaMembru &membru, int numar)
{
    const bool dezactivat = grupa_detail::dezactivat(membru);
    auto *card = new kit::CardClic;
    card->setObjectName(u"cardElev"_s);
    card->setProperty("nume", membru.elev.displayName());
    card->setProperty("dezactivat", dezactivat);
    card->setStyleSheet(u"#cardElev{background:white;border-radius:12px;}"_s);
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);
    layout->addWidget(dezactivat ? cerc(QString::number(numar), 36, u"#FFDAD6"_s, kRosuEroare, card)
                                 : cerc(QString::number(numar), 36, u"#E8F5E9"_s, kVerdeInchis, card));

    auto *texte = new QVBoxLayout;
    texte->setSpacing(1);
    QLabel *nume = eticheta(membru.elev.displayName(), card);
    nume->setObjectName(u"numeElev"_s);
    QFont font = nume->font();
    font.setWeight(QFont::Medium);
    font.setStrikeOut(membru.elev.blocat);
    nume->setFont(font);
    texte->addWidget(nume);
    texte->addWidget(eticheta(u"Clasa "_s + membru.clasa.nume_clasa, card, 9, false, u"grey"_s));
    if (membru.elev.blocat) {
        QLabel *blocat = eticheta(u"Blocat de administrator"_s, card, 9, false, kRosuEroare);
        blocat->setObjectName(u"avertisment"_s);
        texte->addWidget(blocat);
    }
    if (!membru.in_clasele_mele) {
        QLabel *plecat = eticheta(u"Nu mai predați la clasa acestui elev"_s, card, 9, false,
                                  kRosuEroare);
        plecat->setObjectName(u"avertisment"_s);
        texte->addWidget(plecat);
    }
    layout->addLayout(texte, 1);

    if (!dezactivat) {
        auto *ochi = new QToolButton(card);
        ochi->setObjectName(u"vizualizareNote"_s);
        ochi->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        ochi->setToolTip(u"Vizualizare note"_s);
        const Student elev = membru.elev;
        connect(ochi, &QToolButton::clicked, this,
                [this, elev] { porneste(this, [this, elev] { return _showStudentAllGrades(elev); }); });
        layout->addWidget(ochi);
        layout->addWidget(new QLabel(u"›"_s, card));
        card->setCursor(Qt::PointingHandCursor);
        card->onClick = [this, membru] { _deschideElev(membru); };
    }
    return card;
}

QCoro::Task<> GrupaDetailScreen::_showStudentAllGrades(Student elev)
{
    QPointer<GrupaDetailScreen> self(this);
    const std::optional<QString> text = co_await elev_ui::arataToateNotele(
        this, elev.id_elevi_siiir, elev.displayName(), u"Nu există note înregistrate pentru acest elev."_s);
    if (self && text)
        Q_EMIT sumarAfisat(*text);
}

void GrupaDetailScreen::editeazaMembri()
{
    QPointer<GrupaDetailScreen> self(this);
    const GrupaVirtuala grupa = m_grupa;
    cadre_ui::deschide([self, grupa](QWidget *parent) -> QWidget * {
        auto *editor = new GrupaMembriEditorScreen(grupa, parent);
        if (self)
            connect(editor, &GrupaMembriEditorScreen::salvat, self.data(), &GrupaDetailScreen::reincarca);
        return editor;
    });
}

void GrupaDetailScreen::_deschideElev(const GrupaMembru &membru)
{
    Q_EMIT elevDeschis(membru.elev, membru.clasa, m_grupa.id_disciplina);
    // The pupil's own class: grades and absences land in its catalogue.
    cadre_ui::deschide([elev = membru.elev, clasa = membru.clasa, discipline = m_stare.discipline,
                        note = m_stare.note, implicita = m_grupa.id_disciplina](QWidget *parent) {
        return new StudentDetailScreen(elev, clasa, discipline, note, implicita, parent);
    });
}
