#pragma once

#include "core/api/api_diplome.h"
#include "core/overprint/diplome_filtre.h"
#include "screens/overprint/dialog_date_overprint.h"
#include "screens/overprint/lista_overprint.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kit {
class ListaCarduri;
struct RandCard;
}

// What a diploma or certificate list holds: the year's records under the chosen session, the
// sessions the server knows, the local filter and the capitals flag.
struct StareListaOverprint
{
    bool incarca = true;
    QString eroare;
    QList<QJsonObject> inregistrari;
    QStringList sesiuni;
    std::optional<QString> sesiuneFiltru;
    overprint::FiltruDiplome filtru;
    bool majuscule = false;
};

// Where the diploma and certificate lists differ in their frame: names, texts and server
// operations.
struct DescriereListaOverprint
{
    NumeAntetOverprint antet;
    QString numeEroare, textGol, numeGol, numeLista;
    QString unitati; // after the count in the header line

    std::function<QCoro::Task<ListaOverprint>(int idAn, std::optional<QString> sesiune)> lista;
    std::function<QCoro::Task<QList<QJsonObject>>(const QJsonObject &inregistrare)> campuri;
    std::function<QCoro::Task<>(QJsonObject inregistrare)> actualizeaza;

    // The placed fields' dialog: its groups' fixed order, its texts, and what is told when
    // there is nothing to show.
    QStringList ordineGrupe;
    DialogCampuriOverprint::Texte texteGoale, texteToate;
    QString titluFaraGoale, textFaraGoale, titluFaraCampuri, textFaraCampuri;
};

// The frame of the BAC diplomas and the professional certificates: the head, the cards, the
// latest-only load of the selected year under the chosen session, the search, the header line
// and the placed fields' dialog with its save. A screen builds on `m_parti` (its action, its
// filters, the capitals switch), then calls `_termina` with its state.
class EcranListaOverprint : public QWidget
{
    Q_OBJECT
public:
    ~EcranListaOverprint() override;

    kit::ListaCarduri *lista() const;
    QList<QJsonObject> filtrate() const;

    QCoro::Task<> load();

protected:
    EcranListaOverprint(DescriereListaOverprint descriere, QWidget *parent);

    virtual QCoro::Task<> _editTemplate() = 0;
    virtual kit::RandCard _card(const QJsonObject &inregistrare) const = 0;
    virtual void _actiune(const QJsonObject &inregistrare, const QString &cheie) = 0;
    // The screen's own head widgets, set again on each redraw.
    virtual void _redeseneazaActiuni() {}

    // The body after the screen's own head widgets (so the focus goes through them first),
    // then the first load; `stare` is the screen's own, which the frame reads and fills.
    void _termina(StareListaOverprint &stare);
    void _redeseneaza();
    void _body();
    // The selected year, or 0 told in a red snack bar.
    int _anSelectat();
    QCoro::Task<> _editCampuri(QJsonObject inregistrare, bool doarGoale);
    void _deschideDialogDate(DialogDateOverprint *dialog);

    AntetListaOverprint m_parti;
    kit::CereriNoi m_cereri;

private:
    QCoro::Task<> _salveazaDialog(QPointer<DialogDateOverprint> dialog);

    DescriereListaOverprint m_descriere;
    StareListaOverprint *m_date = nullptr;
    CorpListaOverprint *m_corp = nullptr;
};
