/*
 * Sends a started mailing one message at a time from the client and shows what came of it.
 * trimiteLotCuProgres awaits the server for each message and turns the reply or the exception into
 * a JSON result of one common shape, which it collects in a list. The progress dialog shares only
 * its stop flag with that loop, and the loop reads the flag between messages.
 * arataRezultateTrimitere takes the finished list, counts it with numaraRezultate and draws one
 * card for each result, so both depend on the same "stare" values.
 */
#include "screens/cadre_la_clase/trimitere_lot.h"

#include "core/api/api_corespondenta.h"
#include "foundation/json_util.h"
#include "widgets/lista_carduri.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kSeparatorLot = u"   ·   "_s;

} // namespace

// Merges the message with the server's reply. Name and class come from the message; the address
// comes from the reply when it has that key, so the result shows what the server reported rather
// than what was asked.
QJsonObject rezultatTrimitere(const EmailDeTrimis &mesaj, const QJsonObject &raspuns)
{
    // A reply without "stare" is recorded as "esuat", so an incomplete answer is never counted as
    // sent. A message without a class gets an empty string, which the outcome dialog leaves out of
    // the title.
    QJsonObject r{{u"nume"_s, mesaj.numeDestinatar},
                  {u"email"_s, raspuns.contains(u"email"_s) ? raspuns.value(u"email"_s) : QJsonValue(mesaj.adresaEmail)},
                  {u"clasa"_s, mesaj.denumireClasa.value_or(QString())},
                  {u"stare"_s, json::isAbsent(raspuns.value(u"stare"_s)) ? QJsonValue(u"esuat"_s) : raspuns.value(u"stare"_s)}};
    // The optional keys are inserted only when present, because the outcome dialog tests for
    // "eroare" with contains() and would otherwise add a dash with nothing after it.
    if (!json::isAbsent(raspuns.value(u"eroare"_s)))
        r.insert(u"eroare"_s, raspuns.value(u"eroare"_s));
    if (!json::isAbsent(raspuns.value(u"avertisment"_s)))
        r.insert(u"avertisment"_s, raspuns.value(u"avertisment"_s));
    return r;
}

// Has the same keys as a result built from a reply, so the counting and the cards need no separate
// case for an exception.
QJsonObject rezultatEsuat(const EmailDeTrimis &mesaj, const QString &eroare)
{
    return {{u"nume"_s, mesaj.numeDestinatar},
            {u"email"_s, mesaj.adresaEmail},
            {u"clasa"_s, mesaj.denumireClasa.value_or(QString())},
            {u"stare"_s, u"esuat"_s},
            {u"eroare"_s, eroare}};
}

NumarareTrimitere numaraRezultate(const QList<QJsonObject> &rezultate)
{
    NumarareTrimitere n;
    for (const QJsonObject &r : rezultate) {
        const QString stare = json::text(r, u"stare");
        if (stare == u"trimis")
            ++n.trimise;
        else if (stare == u"sarit")
            ++n.sarite;
        // The same warning can come back with many messages, so it is kept once; a value that is
        // not a string is skipped.
        const QJsonValue avertisment = r.value(u"avertisment"_s);
        if (avertisment.isString() && !n.avertismente.contains(avertisment.toString()))
            n.avertismente.append(avertisment.toString());
    }
    // Failures are the remainder, so an unknown or missing state counts as failed and the three
    // numbers always add up to the list size. With 5 results, 3 "trimis" and 1 "sarit", this gives
    // 1.
    n.esuate = int(rezultate.size()) - n.trimise - n.sarite;
    return n;
}

DialogProgresLot::DialogProgresLot(const QList<EmailDeTrimis> &mesaje, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogProgresLot"_s);
    setWindowTitle(u"Se trimit emailurile…"_s);
    setModal(true);
    for (const EmailDeTrimis &m : mesaje)
        m_nume.append(m.numeDestinatar);
    auto *layout = new QVBoxLayout(this);
    auto *titlu = new QLabel(u"Se trimit emailurile…"_s, this);
    titlu->setStyleSheet(u"font-weight:bold;font-size:15px;"_s);
    layout->addWidget(titlu);
    m_bara = new QProgressBar(this);
    m_bara->setObjectName(u"baraProgresLot"_s);
    m_bara->setTextVisible(false);
    layout->addWidget(m_bara);
    m_linie = new QLabel(this);
    m_linie->setObjectName(u"linieProgresLot"_s);
    m_linie->setTextFormat(Qt::PlainText);
    layout->addWidget(m_linie);
    auto *opreste = new QPushButton(u"Oprește după cel curent"_s, this);
    opreste->setObjectName(u"opresteLot"_s);
    opreste->setAutoDefault(false);
    connect(opreste, &QPushButton::clicked, this, [this] { m_oprit = true; });
    layout->addWidget(opreste, 0, Qt::AlignRight);
    setMinimumWidth(420);
    arataProgres(0);
}

void DialogProgresLot::arataProgres(int incercate)
{
    const int total = int(m_nume.size());
    // Qt shows a range of 0 to 0 as an endless busy bar, so the maximum is at least 1; an empty
    // mailing is then drawn as full, 1 of 1.
    m_bara->setRange(0, std::max(total, 1));
    m_bara->setValue(total == 0 ? 1 : incercate);
    QString linie = QString::number(incercate) + u" / "_s + QString::number(total);
    // The names are indexed from 0, so the number attempted is also the index of the next
    // recipient. After 1 of 3 the line reads "1 / 3" and the second name; at 3 of 3 there is no
    // next name and at() would be out of range.
    if (incercate < total)
        linie += kSeparatorLot + m_nume.at(incercate);
    m_linie->setText(linie);
}

QCoro::Task<QList<QJsonObject>> trimiteLotCuProgres(QWidget *ecran, ApiCorespondenta &api,
                                                    QList<EmailDeTrimis> mesaje, int idLot)
{
    // The screen and the dialog can both be destroyed while a request is awaited. The guarded
    // pointers turn null then, and the sending goes on without them.
    QPointer<QWidget> ecranViu(ecran);
    QPointer<DialogProgresLot> dialog(new DialogProgresLot(mesaje, ecran));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    QList<QJsonObject> rezultate;
    for (const EmailDeTrimis &m : mesaje) {
        // The flag is read only before a message starts, so the one in progress finishes and gets
        // its result. If the dialog is gone, nothing can stop the rest.
        if (dialog && dialog->oprit())
            break;
        try {
            const QJsonObject raspuns = co_await api.emailTrimite(idLot, m.idCadru, m.idClasa, m.denumireClasa,
                                                                  m.subiect, m.atasament, m.numeAtasament);
            rezultate.append(rezultatTrimitere(m, raspuns));
        } catch (const std::exception &e) {
            rezultate.append(rezultatEsuat(m, mesajEroare(e)));
        }
        // Both branches above append exactly one result, so the list size is the number attempted,
        // failures included.
        if (dialog)
            dialog->arataProgres(int(rezultate.size()));
    }
    try {
        // Reached after a stop as well as after the last message, so the server is told the
        // mailing has ended in both cases.
        co_await api.emailLotInchide(idLot);
    } catch (...) {
        // The history shows a mailing left open; nothing to tell the user here.
    }
    // Only this batch's own dialog closes, never whatever else is on top.
    if (ecranViu && dialog)
        dialog->done(QDialog::Accepted);
    co_return rezultate;
}

QCoro::Task<> arataRezultateTrimitere(QWidget *ecran, QList<QJsonObject> rezultate)
{
    const NumarareTrimitere n = numaraRezultate(rezultate);
    auto *dialog = new QDialog(ecran);
    dialog->setObjectName(u"dialogRezultateTrimitere"_s);
    dialog->setWindowTitle(u"Rezultatul trimiterii"_s);
    dialog->setMinimumSize(560, 380);
    auto *layout = new QVBoxLayout(dialog);
    auto *titlu = new QLabel(u"Rezultatul trimiterii"_s, dialog);
    titlu->setStyleSheet(u"font-weight:bold;font-size:15px;"_s);
    layout->addWidget(titlu);
    auto *sumar = new QLabel(u"Trimise: "_s + QString::number(n.trimise) + u"   ·   Eșuate: "_s + QString::number(n.esuate)
                                 + u"   ·   Sărite (fără email): "_s + QString::number(n.sarite),
                             dialog);
    sumar->setObjectName(u"sumarTrimitere"_s);
    sumar->setStyleSheet(u"font-weight:bold;"_s);
    layout->addWidget(sumar);
    for (const QString &a : n.avertismente) {
        auto *l = new QLabel(a, dialog);
        l->setObjectName(u"avertismentTrimitere"_s);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        kit::ton(l, kit::Ton::avertisment);
        layout->addWidget(l);
    }
    // One card a message: a mailing to a whole staff has a hundred of them.
    auto *lista = new kit::ListaCarduri(dialog);
    lista->setObjectName(u"listaRezultate"_s);
    QList<kit::RandCard> randuri;
    randuri.reserve(rezultate.size());
    for (const QJsonObject &r : rezultate) {
        const QString stare = json::text(r, u"stare");
        kit::RandCard rand;
        // The id is the card's position, taken before the append: 0 for the first card, 1 for the
        // second.
        rand.id = QVariant::fromValue(randuri.size());
        if (stare == u"trimis") {
            rand.icon = u"check_circle"_s;
            rand.culoareIcon = QColor(0x2E7D32);
        } else if (stare == u"sarit") {
            rand.icon = u"remove_circle_outline"_s;
            rand.culoareIcon = QColor(0x9E9E9E);
        } else {
            // Every state other than the two above gets the error icon, matching how
            // numaraRezultate counts failures.
            rand.icon = u"error"_s;
            rand.culoareIcon = QColor(0xC62828);
        }
        rand.titlu = json::text(r, u"nume");
        if (!json::text(r, u"clasa").isEmpty())
            rand.titlu += kSeparatorLot + json::text(r, u"clasa");
        rand.subtitlu = json::text(r, u"email");
        if (r.contains(u"eroare"_s))
            rand.subtitlu += u"   —   "_s + json::text(r, u"eroare");
        rand.tooltip = rand.subtitlu;
        randuri.append(std::move(rand));
    }
    lista->setRanduri(std::move(randuri));
    lista->arataRanduri();
    layout->addWidget(lista, 1);
    QPushButton *inchide = kit::butonSubsol(kit::subsolDialog(dialog, layout), u"Închide"_s,
                                            QDialogButtonBox::RejectRole, u"inchideRezultate"_s);
    QObject::connect(inchide, &QPushButton::clicked, dialog, &QDialog::accept);
    co_await kit::raspunsDialog(dialog);
}
