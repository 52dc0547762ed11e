/*
 * Shows the history of sent e-mail mailings as dialogs opened one over another, and downloads
 * their attachments. arataIstoricEmail lists the mailings, a row there starts destinatari for that
 * mailing, and the attachment buttons in it start descarca. All three are coroutines that wait for
 * ApiService, and the screen may be destroyed during the wait, so each holds it in a QPointer and
 * tests that before it uses a successful reply. The click handlers start the next coroutine
 * through kit::ruleazaFundal, since a signal handler cannot co_await it.
 */
#include "screens/cadre_la_clase/istoric_email.h"

#include "core/api_service.h"
#include "core/cadre_clase/cadre_clase_logic.h"
#include "core/cadre_clase/corespondenta_logic.h"
#include "core/grupare_date.h"
#include "foundation/json_util.h"
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "widgets/dialog_simplu.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/text_simplu.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using cadre_clase::ai;
using CuloareCoresp = corespondenta_ui::Culoare;
using corespondenta_ui::griCoresp;

namespace istoric_email {

namespace {

// The separator is added only together with a class: a name "X" with clasa "7A" gives "X   ·
// 7A", while an empty clasa gives just "X".
QString titluCuClasa(const QJsonObject &o, QStringView cheie)
{
    const QString clasa = json::text(o, u"clasa");
    return json::text(o, cheie) + (clasa.isEmpty() ? QString() : u"   ·   "_s + clasa);
}

} // namespace

// numeFisier is taken by value because the coroutine is still running after the click that started
// it has returned; a reference could dangle across the co_await.
QCoro::Task<> descarca(QWidget *ecran, int idLot, int idDestinatar, QString numeFisier)
{
    QPointer<QWidget> self(ecran);
    try {
        const QByteArray bytes = co_await ApiService::instance().emailAtasament(idLot, idDestinatar);
        if (!self)
            co_return;
        // The raw ecran pointer is usable here because self was tested just above and nothing
        // suspends in between. Any new co_await placed before this call needs its own test of
        // self.
        corespondenta_ui::salveazaSiDeschide(
            ecran, bytes,
            corespondenta::numeFisierDescarcat(QDateTime::currentMSecsSinceEpoch(), numeFisier, u"atasament.pdf"_s));
    } catch (const std::exception &e) {
        corespondenta_ui::mesaj(self, mesajEroare(e), CuloareCoresp::Rosu);
    }
}

// Fetches the recipients first and builds the dialog only afterwards, so the user sees nothing new
// until the reply or the failure arrives. The mailing's subject, text and attachment name come
// from lot itself, which is copied in so that it survives the wait.
QCoro::Task<> destinatari(QWidget *peste, QWidget *ecran, QJsonObject lot)
{
    QPointer<QWidget> self(ecran);
    // The history dialog can be closed while the request runs, separately from the screen, so it
    // needs its own guard.
    QPointer<QWidget> istoric(peste);
    const int idLot = ai(lot.value(u"id_lot"));
    // Declared outside the try so that a failed request leaves it empty and the code continues
    // into the branch for no recipients.
    QJsonArray lista;
    try {
        lista = co_await ApiService::instance().emailIstoricDestinatari(idLot);
    } catch (const std::exception &) {
        // Shown as a mailing without recipients.
    }
    // Stands after the catch so that it covers both the successful and the failed request. Without
    // the screen there is no parent for the dialog.
    if (!self)
        co_return;
    // If the history dialog has gone in the meantime, the screen becomes the parent instead.
    auto *d = new kit::DialogSimplu(u"dialogLot"_s, json::text(lot, u"subiect"), istoric ? istoric.data() : ecran,
                                                 720);
    QVBoxLayout *c = d->continut();
    QLabel *antet = griCoresp(corespondenta::antetLot(lot), d);
    antet->setObjectName(u"antetLot"_s);
    c->addWidget(antet);
    QLabel *corp = kit::textSimplu(json::text(lot, u"corp"), d, u"background:#F5F5F5;padding:8px;border-radius:4px;"_s);
    corp->setObjectName(u"corpLot"_s);
    c->addWidget(corp);
    if (!json::isAbsent(lot.value(u"atasament_nume"))) {
        const QString nume = json::text(lot, u"atasament_nume");
        auto *b = new QPushButton(kit::pictograma(u"attach_file"_s, QColor(0x1565C0), 18),
                                  nume + u"  ("_s + formatMarime(ai(lot.value(u"atasament_marime"))) + u")"_s, d);
        b->setObjectName(u"atasamentLot"_s);
        // With ecran as the context object, Qt drops the connection when the screen is destroyed,
        // so the captured raw pointer is never used after that. The id and the name are captured
        // by value.
        QObject::connect(b, &QPushButton::clicked, ecran, [ecran, idLot, nume] {
            kit::ruleazaFundal(descarca(ecran, idLot, 0, nume));
        });
        c->addWidget(b, 0, Qt::AlignLeft);
    }
    auto *linie = new QFrame(d);
    linie->setFrameShape(QFrame::HLine);
    c->addWidget(linie);
    if (lista.isEmpty()) {
        QLabel *gol = griCoresp(u"Niciun destinatar jurnalizat."_s, d);
        gol->setObjectName(u"faraDestinatari"_s);
        c->addWidget(gol);
    } else {
        // Each row's own attachment, empty for a recipient without one.
        auto atasamente = std::make_shared<QList<std::pair<int, QString>>>();
        // Filled in the same loop as atasamente, one entry in each per recipient, because the
        // click handler below finds the attachment by row number.
        QList<kit::RandCard> randuri;
        for (const QJsonValue &v : lista) {
            const QJsonObject dest = v.toObject();
            kit::RandCard r;
            const QString stare = json::text(dest, u"stare");
            // A stare other than "trimis" or "sarit", including a missing one, falls through to
            // the error icon, here and in the colour below.
            r.icon = stare == u"trimis" ? u"check_circle"_s : stare == u"sarit" ? u"remove_circle_outline"_s : u"error"_s;
            r.culoareIcon = stare == u"trimis" ? QColor(0x2E7D32) : stare == u"sarit" ? QColor(0x9E9E9E) : QColor(0xC62828);
            r.titlu = titluCuClasa(dest, u"nume");
            r.titluBold = true;
            r.subtitlu = corespondenta::subtitluDestinatarIstoric(dest);
            if (corespondenta::areAtasamentPropriu(dest)) {
                QString nume = json::text(dest, u"atasament_nume");
                // The replacement name also keeps the download working: the click handler takes an
                // empty name to mean that the row has no attachment.
                if (json::isAbsent(dest.value(u"atasament_nume")))
                    nume = u"atasament.pdf"_s;
                r.actiuni.append({u"atasamentDestinatar"_s, u"picture_as_pdf"_s, nume, QColor(0xC62828)});
                atasamente->append({ai(dest.value(u"id_destinatar")), nume});
            } else {
                // A placeholder keeps the positions aligned. If row 0 has no attachment and row 1
                // does, the list is {0, ""} and {id, name}, so a click on row 1 still finds its
                // own entry.
                atasamente->append({0, QString()});
            }
            randuri.append(std::move(r));
        }
        auto *destinatari = new kit::ListaCarduri(d);
        destinatari->setObjectName(u"listaDestinatari"_s);
        destinatari->setAccessibleName(u"Destinatari"_s);
        // The lambda shares ownership of atasamente, so the list lives as long as the connection
        // does. The range test and the empty-name test make an action on a row without an
        // attachment do nothing.
        QObject::connect(destinatari, &kit::ListaCarduri::actiune, ecran, [ecran, idLot, atasamente](int rand, const QString &) {
            if (rand >= 0 && rand < atasamente->size() && !atasamente->at(rand).second.isEmpty())
                kit::ruleazaFundal(descarca(ecran, idLot, atasamente->at(rand).first, atasamente->at(rand).second));
        });
        destinatari->setRanduri(std::move(randuri));
        destinatari->arataRanduri();
        c->addWidget(destinatari, 1);
    }
    d->buton(u"Închide"_s, u"inchide"_s, QDialog::Accepted);
    co_await kit::raspunsDialog(d);
}

// Unlike destinatari, a failure here is reported and ends the coroutine, so an error cannot be
// mistaken for a unit that has sent nothing.
QCoro::Task<> arataIstoricEmail(QWidget *ecran)
{
    QPointer<QWidget> self(ecran);
    QJsonArray loturi;
    try {
        loturi = co_await ApiService::instance().emailIstoric();
    } catch (const std::exception &e) {
        corespondenta_ui::mesaj(self, mesajEroare(e), CuloareCoresp::Rosu);
        co_return;
    }
    if (!self)
        co_return;
    auto *d = new kit::DialogSimplu(u"dialogIstoricEmail"_s, u"Istoric corespondență email"_s, ecran, 760, 480);
    QVBoxLayout *c = d->continut();
    if (loturi.isEmpty()) {
        QLabel *gol = griCoresp(u"Nu s-a trimis încă niciun email din această unitate."_s, d);
        gol->setObjectName(u"istoricGol"_s);
        gol->setAlignment(Qt::AlignCenter);
        c->addWidget(gol, 1);
    } else {
        // Guarded because a row's action keeps this pointer for later. If the dialog has been
        // destroyed by then, destinatari receives null and uses the screen as the parent.
        QPointer<QWidget> peste(d);
        // Called for a mailing to describe its row. The action copies lot, so it does not depend
        // on the array or on the reference passed in.
        c->addWidget(corespondenta_ui::listaIstoric(d, loturi, u"listaLoturi"_s, [ecran, peste](const QJsonObject &lot, const QString &ora) {
            const bool raport = corespondenta::eRaportDiriginti(lot);
            return corespondenta_ui::RandIstoric{raport ? u"picture_as_pdf"_s : u"campaign"_s,
                                                 raport ? QColor(0xE64A19) : QColor(0x1976D2), json::text(lot, u"subiect"),
                                                 corespondenta::subtitluLot(lot, ora),
                                                 [ecran, peste, lot] { kit::ruleazaFundal(destinatari(peste, ecran, lot)); }};
        }), 1);
    }
    d->buton(u"Închide"_s, u"inchide"_s, QDialog::Accepted);
    co_await kit::raspunsDialog(d);
}

} // namespace istoric_email
