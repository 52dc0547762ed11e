/*
 * Holds what the mailing screens share: the bar, the two panels, the year's pages, the file choice
 * and the start and end of a send. The derived class supplies drawing, loading, history and
 * ticking through virtual methods, which are reached by callbacks set up here. Its `sending` flag
 * is passed in by reference, so the state stays with the derived class.
 */
#include "screens/cadre_la_clase/ecran_trimitere.h"

#include "core/sesiune/an_scolar_provider.h"
#include "platform/ui/file_dialogs.h"
#include "widgets/dialog_simplu.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

EcranTrimitere::EcranTrimitere(QWidget *parent)
    : QWidget(parent), m_dialoguriSistem(std::make_unique<platform::SystemFileDialogs>())
{
    // The raw pointer is the one used; `setFileDialogs` redirects it and takes no ownership.
    m_dialoguri = m_dialoguriSistem.get();
    m_bara = corespondenta_ui::baraTrimitere(this, &m_root, [this] { return _istoric(); });
}

// Defined here because the header only declares `platform::FileDialogs`, and `unique_ptr` needs
// the full type to delete it.
EcranTrimitere::~EcranTrimitere() = default;

void EcranTrimitere::_panouri(int latimeStanga, const QString &numeLista)
{
    m_p = corespondenta_ui::panouriTrimitere(this, latimeStanga);
    m_p.lista->setAccessibleName(numeLista);
    // The signal gives a row number, which is turned into the row's id. If a search leaves just
    // the third teacher, row 0 still yields that teacher's id.
    connect(m_p.lista, &kit::ListaCarduri::bifaComutata, this,
            [this](int rand, bool bifat) { _comuta(m_p.lista->model()->rand(rand).id.toInt(), bifat); });
}

// Must be called from the derived constructor: during the base one, the virtual `_deseneaza` and
// `_incarca` would not reach the derived class.
void EcranTrimitere::_porneste()
{
    corespondenta_ui::pornesteTrimitere(this, m_root, m_p, [this] { _deseneaza(); }, [this] { return _incarca(); });
}

int EcranTrimitere::_idAn() const
{
    return anScolarProvider().state().idSelectat;
}

void EcranTrimitere::_msg(const QString &text, corespondenta_ui::Culoare culoare, const QString &fisier)
{
    corespondenta_ui::mesaj(this, text, culoare, fisier);
    Q_EMIT mesaj(text);
}

bool EcranTrimitere::_paginaAn(const QString &titlu, bool loading)
{
    const AnScolarState &an = anScolarProvider().state();
    m_bara.titlu->setText(titlu + an.labelSelectat());
    if (an.idSelectat <= 0) {
        m_p.corp->setCurrentIndex(int(corespondenta_ui::PaginaTrimitere::FaraAn));
        return false;
    }
    m_p.corp->setCurrentIndex(
        int(loading ? corespondenta_ui::PaginaTrimitere::Incarcare : corespondenta_ui::PaginaTrimitere::Panouri));
    return true;
}

void EcranTrimitere::_alegeFisier(std::optional<kit::FisierAles> &fisier, const QString &titlu,
                                  const QStringList &filtre, const kit::RefuzMetadate &refuzMetadate,
                                  const kit::RefuzContinut &refuzContinut)
{
    std::optional<kit::FisierAles> ales =
        corespondenta_ui::alegeFisierTrimis(this, *m_dialoguri, titlu, filtre, refuzMetadate, refuzContinut,
                                            [this](const QString &refuz) { _msg(refuz, corespondenta_ui::Culoare::Rosu); });
    // A cancelled or refused choice keeps the file chosen before.
    if (!ales)
        return;
    fisier = std::move(ales);
    _deseneaza();
}

QCoro::Task<bool> EcranTrimitere::_confirmaTrimiterea(kit::DialogSimplu *d, bool &sending)
{
    QPointer<EcranTrimitere> self(this);
    d->buton(u"Renunță"_s, u"renunta"_s, QDialog::Rejected);
    QPushButton *ok = d->buton(u"Trimite"_s, u"confirmaTrimite"_s, QDialog::Accepted, true);
    ok->setIcon(kit::pictograma(u"send"_s, Qt::white, 18));
    const int raspuns = co_await kit::raspunsDialog(d);
    // `sending` lives in the screen, so it may be touched only after this test.
    if (!self)
        co_return false;
    if (raspuns != QDialog::Accepted) {
        _dupaTrimitere(sending);
        co_return false;
    }
    co_return true;
}

void EcranTrimitere::_dupaTrimitere(bool &sending)
{
    sending = false;
    _deseneaza();
    Q_EMIT gata();
}
