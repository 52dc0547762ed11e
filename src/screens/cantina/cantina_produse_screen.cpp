/*
 * Lists the products for sale and lets the user search, add, edit and delete them. A change of the
 * search text, a successful save and a successful delete all lead to _load, which refills
 * m_stare.produse; _redraw then turns the array into cards. The edit dialog does its own saving,
 * so _form only has to reload afterwards. _form and _sterge are coroutines that may outlive the
 * screen, so they learn whether it still exists before they go on to use it.
 */
#include "screens/cantina/cantina_produse_screen.h"

#include "core/api_service.h"
#include "core/cantina/cantina_setari_logic.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "widgets/bara_ecran.h"
#include "widgets/dialog_salvare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kGriProduse(0x9E, 0x9E, 0x9E);
const QColor kMovProduse(0x67, 0x3A, 0xB7);

} // namespace

CantinaProduseScreen::CantinaProduseScreen(QWidget *parent) : cantina_ui::TabLista(parent)
{
    setObjectName(u"cantinaProduseScreen"_s);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Produse de vânzare"_s, this).bara);
    m_cautare = cantina_ui::campCautare(this, u"cautare"_s, u"Caută produs"_s, kGriProduse);
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Stored before _load runs, because _load takes the query from m_stare. There is no pause
        // here: every change of the text sends a request.
        m_stare.cautare = text.trimmed();
        kit::ruleazaFundal(_load());
    });
    auto *sus = new QVBoxLayout;
    sus->setContentsMargins(16, 12, 16, 8);
    sus->addWidget(m_cautare);
    root->addLayout(sus);
    m_lista = cantina_ui::listaSubFiltre(this, root, u"listaProduse"_s, u"Produse de vânzare"_s, &m_progres);
    // A product on an issued invoice has no buttons and does not open.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // The row number is used directly as an index into produse, so no extra row may be placed
        // before the products.
        const QJsonObject produs = m_stare.produse.at(rand).toObject();
        if (!cantina::_facturat(produs))
            kit::ruleazaFundal(_form(produs));
    });
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        const QJsonObject produs = m_stare.produse.at(rand).toObject();
        // Any key other than "sterge" leads to _form, which itself refuses an invoiced product.
        kit::ruleazaFundal(cheie == u"sterge" ? _sterge(produs) : _form(produs));
    });

    cantina_ui::butonJos(this, root, u"add"_s, u"Produs"_s, u"produsNou"_s, [this] { kit::ruleazaFundal(_form(std::nullopt)); });

    // The flag starts as false in Stare, so it is set here for the first _redraw to show the bar.
    m_stare.loading = true;
    _redraw();
    kit::ruleazaFundal(_load());
}

QCoro::Task<> CantinaProduseScreen::_load()
{
    // Only the bar: the rows stay as they are until the reply (a keystroke must not rebuild
    // thousands of cards).
    auto cerere = [q = m_stare.cautare]() mutable { return apiServiceProvider().cantinaProduse(std::move(q)); };
    // The query was copied into cerere, so typing during the wait does not alter this request. The
    // callback redraws first, so listeners to incarcat see the new rows.
    return cantina_ui::incarcaLista(this, m_stare.produse, m_stare.loading, m_cereri, m_progres, std::move(cerere),
                                    [this] { _redraw(); Q_EMIT incarcat(); });
}

void CantinaProduseScreen::_redraw()
{
    // The first load runs under the bar with the empty list's text.
    m_progres->setVisible(m_stare.loading);
    // Every row of a kind shares one button list rather than each allocating its own.
    static const QList<kit::ActiuneRand> blocate{{u"lacat"_s, u"lock"_s, u"Facturat — blocat"_s, kGriProduse, true}};
    static const QList<kit::ActiuneRand> deschise{{u"editeaza"_s, u"edit"_s, u"Editează"_s, QColor(0x61, 0x61, 0x61)},
                                                  {u"sterge"_s, u"delete_outline"_s, u"Șterge"_s, cantina_ui::kRosu}};
    cantina_ui::randuriCarduri(m_lista, m_stare.produse, u"Niciun produs. Apasă „Produs\"."_s, [](const QJsonObject &produs) {
        const cantina::RandProdus rand = cantina::randProdus(produs);
        kit::RandCard r = cantina_ui::cardLista(u"fastfood"_s, rand.facturat ? kGriProduse : kMovProduse, rand);
        // Both lists are static locals, which is why the lambda can use them without capturing
        // anything.
        r.actiuni = rand.facturat ? blocate : deschise;
        return r;
    });
}

QCoro::Task<> CantinaProduseScreen::_form(std::optional<QJsonObject> produs)
{
    // Tested again although a click on the row already filters: the row buttons and outside
    // callers reach this method directly. The signal is emitted here too, so a listener also
    // learns of a refusal.
    if (produs && cantina::_facturat(*produs)) {
        cantina_ui::snack(this, u"Produs facturat — nu mai poate fi modificat. Creează unul nou."_s, cantina_ui::kPortocaliu);
        Q_EMIT formTerminat();
        co_return;
    }
    QPointer<CantinaProduseScreen> self(this);
    // The texts come in the order name, unit, price, VAT. value() gives an empty string for a
    // missing entry instead of failing.
    const QStringList initiale = cantina::texteProdus(produs);
    auto *d = cantina_ui::dialogEditare(u"dialogProdus"_s, produs ? u"Editează produs"_s : u"Produs nou"_s, this);
    QLineEdit *denumire = cantina_ui::campEtichetat(d->continut(), d, u"Denumire *"_s, u"denumire"_s, initiale.value(0));
    QLineEdit *um = cantina_ui::campEtichetat(d->continut(), d, u"Unitate de măsură (porție/buc/kg)"_s, u"um"_s,
                                              initiale.value(1));
    QLineEdit *pret = cantina_ui::campEtichetat(d->continut(), d, u"Preț (RON) *"_s, u"pret"_s, initiale.value(2));
    QLineEdit *tva = cantina_ui::campEtichetat(d->continut(), d, u"TVA (%)"_s, u"tva"_s, initiale.value(3));
    pret->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    tva->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    cantina_ui::gardaDialog(d, d->butonSalveaza());
    // Runs when the dialog saves. The captured fields are the dialog's own, so the lambda must not
    // run after the dialog is gone.
    d->setSalvare([produs, denumire, um, pret, tva]() -> QCoro::Task<> {
        const QString nume = denumire->text();
        // Throwing ends the save before any request is sent. The new product dialog of the picker
        // behaves differently: there a blank name closes it.
        if (nume.trimmed().isEmpty())
            throw ApiMesajError(u"Denumirea e obligatorie."_s);
        QJsonObject corp = cantina::corpProdus(produs, nume, um->text(), pret->text(), tva->text());
        co_await apiServiceProvider().cantinaProdusSave(std::move(corp));
    });
    const int r = co_await kit::raspunsDialog(d);
    // The dialog was given this screen as its parent, so once the screen is gone d must not be
    // touched either.
    if (!self)
        co_return;
    d->deleteLater();
    if (r != QDialog::Accepted) {
        Q_EMIT formTerminat();
        co_return;
    }
    // The dialog has saved already: only the reload is left.
    auto reincarca = _schimbaSiReincarca([]() -> QCoro::Task<> { co_return; }(), cantina_ui::kRosu);
    // The result tells whether the screen still lives, not whether the reload worked, so
    // formTerminat also follows a failed reload.
    if (co_await std::move(reincarca))
        Q_EMIT formTerminat();
}

QCoro::Task<bool> CantinaProduseScreen::_schimbaSiReincarca(QCoro::Task<> schimbare, QColor culoareEsec)
{
    QPointer<CantinaProduseScreen> self(this);
    try {
        co_await std::move(schimbare);
        if (!self)
            co_return false;
        // Reached only if the change went through. An exception from it skips the reload, so the
        // rows stay as they were and only the message appears.
        co_await _load();
    } catch (...) {
        if (self)
            cantina_ui::snack(this, mesajEroare(std::current_exception()), culoareEsec);
    }
    co_return !self.isNull();
}

QCoro::Task<> CantinaProduseScreen::_sterge(QJsonObject produs)
{
    // Tested before the question, so the user is never asked to confirm a deletion that would be
    // refused here.
    if (cantina::_facturat(produs)) {
        cantina_ui::snack(this, u"Produs facturat — nu poate fi șters."_s, cantina_ui::kPortocaliu);
        Q_EMIT stergereTerminata();
        co_return;
    }
    QPointer<CantinaProduseScreen> self(this);
    QString text = u"„"_s + json::text(produs, u"denumire") + u'"';
    const bool da = co_await cantina_ui::confirmaStergerea(this, u"Șterge produsul?"_s, std::move(text));
    // An answer of no ends here, with no request and no signal.
    if (!self || !da)
        co_return;
    const int id = json::looseInt(produs.value(u"id_produs"_s));
    auto sterge = _schimbaSiReincarca(apiServiceProvider().cantinaProdusSterge(id), cantina_ui::kPortocaliu);
    // As in _form, the signal follows a failed deletion too, provided the screen still exists.
    if (co_await std::move(sterge))
        Q_EMIT stergereTerminata();
}
