#include "screens/rapoarte/absente_scoala_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/rapoarte/rapoarte_secretar.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/rapoarte/bara_perioada.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace ar = absente_raport;

namespace {


} // namespace

AbsenteScoalaScreen::AbsenteScoalaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"absenteScoalaScreen"_s);
    const rapoarte_ecrane::CapRaport cap = rapoarte_ecrane::capRaport(this, u"Absențe — toți elevii"_s, u"Interval (gol = tot anul):"_s);
    QVBoxLayout *radacina = cap.radacina;
    m_perioada = cap.perioada;
    connect(m_perioada, &BaraPerioada::incarca, this, [this] { kit::ruleazaFundal(_load()); });

    rapoarte_ecrane::RandFiltreAbsente filtre = rapoarte_ecrane::randFiltreAbsente(
        this,
        [this](const QString &text) {
            m_stare.filtre.cautare = text;
            _arata();
        },
        [this](std::optional<QString> clasa) {
            m_stare.filtre.clasa = std::move(clasa);
            _arata();
        });
    m_filtre = filtre.rand;
    m_cautare = filtre.cautare;
    m_clasa = filtre.clasa;
    QHBoxLayout *fl = filtre.layout;
    fl->addWidget(new QLabel(u"Nemotivate ≥ "_s, m_filtre));
    m_prag = new QComboBox(m_filtre);
    m_prag->setObjectName(u"comboPrag"_s);
    m_prag->addItem(u"orice"_s, 0);
    for (const int prag : {1, 10, 20, 40})
        m_prag->addItem(QString::number(prag), prag);
    connect(m_prag, &QComboBox::activated, this, [this](int index) {
        m_stare.filtre.pragNemotivate = m_prag->itemData(index).toInt();
        _arata();
    });
    fl->addWidget(m_prag);
    m_export = rapoarte_ecrane::adaugaExport(filtre);
    connect(m_export, &QPushButton::clicked, this, &AbsenteScoalaScreen::_exportExcel);
    radacina->addWidget(m_filtre);
    m_sumar = rapoarte_ecrane::etichetaSumar(this);
    radacina->addWidget(m_sumar);

    m_corp = new QStackedWidget(this);
    m_corp->addWidget(kit::paginaIncarcare(m_corp));
    m_eroare = rapoarte_ecrane::mesajCorp(QString(), u"eroare"_s, u"#D32F2F"_s, m_corp);
    m_corp->addWidget(m_eroare);
    m_indiciu = rapoarte_ecrane::mesajCorp(u"Apasă „Încarcă\" pentru a vedea absențele."_s, u"indiciu"_s, u"#757575"_s, m_corp);
    m_corp->addWidget(m_indiciu);
    m_gol = rapoarte_ecrane::mesajCorp(u"Niciun elev pentru filtrele alese."_s, u"gol"_s, u"#757575"_s, m_corp);
    m_corp->addWidget(m_gol);
    m_tabel = new QTableView(m_corp);
    m_tabel->setObjectName(u"tabel"_s);
    m_tabel->setModel(&m_model);
    m_tabel->verticalHeader()->hide();
    m_tabel->setAlternatingRowColors(true);
    m_tabel->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabel->horizontalHeader()->setStretchLastSection(false);
    const QList<int> latimi{50, 110, 260, 130, 70, 80, 90};
    for (int c = 0; c < latimi.size(); ++c)
        m_tabel->setColumnWidth(c, latimi[c]);
    m_corp->addWidget(m_tabel);
    radacina->addWidget(m_corp, 1);
    _arata();
}

AbsenteScoalaScreen::~AbsenteScoalaScreen() = default;

void AbsenteScoalaScreen::_umpleClase()
{
    const QSignalBlocker blocat(m_clasa);
    m_clasa->clear();
    m_clasa->addItem(u"Toate clasele"_s);
    m_clasa->addItems(ar::claseDistincte(m_stare.randuri));
    m_clasa->setCurrentIndex(m_stare.filtre.clasa ? m_clasa->findText(*m_stare.filtre.clasa) : -1);
}

void AbsenteScoalaScreen::_arata()
{
    m_perioada->setIncarcare(m_stare.loading);
    m_filtre->setVisible(m_stare.loaded);
    m_sumar->setVisible(m_stare.loaded);
    const QList<QJsonObject> randuri = _filtrate();
    m_export->setEnabled(!randuri.isEmpty());
    m_sumar->setText(QString::number(randuri.size()) + u" elevi • Total: "_s + QString::number(m_stare.total)
                     + u" • motivate: "_s + QString::number(m_stare.motivate) + u" • nemotivate: "_s
                     + QString::number(m_stare.nemotivate));
    m_eroare->setText(u"Eroare: "_s + m_stare.eroare);
    if (m_stare.loading) {
        m_corp->setCurrentIndex(0);
    } else if (!m_stare.eroare.isEmpty()) {
        m_corp->setCurrentWidget(m_eroare);
    } else if (!m_stare.loaded) {
        m_corp->setCurrentWidget(m_indiciu);
    } else if (randuri.isEmpty()) {
        m_corp->setCurrentWidget(m_gol);
    } else {
        m_model.setRanduri(randuri);
        m_corp->setCurrentWidget(m_tabel);
    }
}

QCoro::Task<> AbsenteScoalaScreen::_load()
{
    const std::optional<UserSession> sesiune = authProvider().state().session;
    if (!sesiune) {
        m_stare.eroare = u"Sesiune expirată."_s;
        _arata();
        co_return;
    }
    QPointer<AbsenteScoalaScreen> self(this);
    m_stare.loading = true;
    m_stare.eroare.clear();
    _arata();
    const std::optional<QDate> deLa = m_perioada->deLa();
    const std::optional<QDate> panaLa = m_perioada->panaLa();
    const std::optional<QString> start = deLa ? std::optional<QString>(ar::fmtIso(*deLa)) : std::nullopt;
    const std::optional<QString> stop = panaLa ? std::optional<QString>(ar::fmtIso(*panaLa)) : std::nullopt;
    QString eroare;
    QJsonObject raspuns;
    try {
        raspuns = co_await ApiService::instance().getAbsenteScoala(start, stop, anScolarProvider().state().idSelectat,
                                                                   sesiune->idJudet, sesiune->idUnitate);
    } catch (const std::exception &e) {
        eroare = rapoarte_ecrane::mesajFaraPrefix(e);
    }
    if (!self)
        co_return;
    m_stare.loading = false;
    if (eroare.isEmpty()) {
        m_stare.randuri = ar::lista(raspuns, u"elevi");
        const QJsonObject totaluri = raspuns.value(u"totaluri"_s).toObject();
        m_stare.total = ar::numar(totaluri, u"total");
        m_stare.motivate = ar::numar(totaluri, u"motivate");
        m_stare.nemotivate = ar::numar(totaluri, u"nemotivate");
        m_stare.loaded = true;
        _umpleClase();
    } else {
        m_stare.eroare = eroare;
    }
    _arata();
}

void AbsenteScoalaScreen::_exportExcel()
{
    const QList<QJsonObject> randuri = _filtrate();
    if (randuri.isEmpty()) {
        kit::snack(this, u"Nimic de exportat."_s, rapoarte_secretar::kPortocaliu);
        return;
    }
    QByteArray bytes;
    try {
        bytes = ar::exportScoala(randuri);
    } catch (const std::exception &) {
        kit::snack(this, u"Eroare la generarea Excel."_s, rapoarte_secretar::kRosu);
        return;
    }
    const QString nume = ar::numeFisierScoala(anScolarProvider().state().idSelectat, ceas::acum());
    rapoarte_ecrane::salveazaExport(this, nume, bytes,
                                    u"Excel salvat: "_s + nume + u" ("_s + QString::number(randuri.size())
                                        + u" elevi)"_s,
                                    deschizator);
}
