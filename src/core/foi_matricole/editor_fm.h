#pragma once

// The editable copy of one transcript: its header texts, its school-year and discipline
// rows with their row identities, the ids removed since the last save, and the three bodies
// that save it. No widgets: the editor screen shows and forwards, tests drive it alone.

#include "core/foi_matricole/medie_tastata.h"
#include "core/foi_matricole/stare_async.h"
#include "models/template_discipline_model.h"
#include "models/transcript_models.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class ApiFoiMatricole;

// The fields of a school-year row that the section edits, as its cells.
enum class CampPag1Fm { ordine, unitatea, matricol, anulForma, anulScolar, observatii };

class EditorFm
{
public:
    explicit EditorFm(NivelFM nivel) : m_nivel(nivel) {}

    // The header's editable texts by wire key, "nr_registru" first, in the editor's order.
    static const QStringList &cheiAntet();
    NivelFM nivel() const { return m_nivel; }

    QMap<QString, QString> texte;
    std::optional<QDate> dataRegistru;
    std::optional<QString> tipDocument;
    QList<RandPag1> pag1;
    QList<RandDisciplina> discipline;
    QList<int> discUids; // one identity per discipline row, never given twice
    QList<int> stersePag1;
    QList<int> sterseDisc;
    qint64 cnp = 0;

    QString text(const QString &cheie) const { return texte.value(cheie); }

    // Fills the copy from a loaded document; the deleted-id lists stay as they are.
    void hidrateaza(const DocumentComplet &doc);
    void regenDiscUid();
    // Discipline rows carry 1..n in the order shown.
    void resyncOrdine();

    void adaugaDisciplina();
    void stergeDisciplina(int pozitie);
    // `b` as a drag reports it: counted before the row is taken out.
    void mutaDisciplina(int a, int b);
    // Cell 0 the name, 1..k the averages, k + 1 the differences; an emptied average is none.
    void setCelulaDisciplina(int pozitie, int celula, const QString &text);
    int nrCeluleDisciplina() const { return int(m_nivel.coloaneMediiBD().size()) + 2; }
    QString textCelulaDisciplina(int pozitie, int celula) const;

    void adaugaRandPag1();
    void stergeRandPag1(int pozitie);
    // An emptied or non-numeric order keeps the previous number.
    void setCelulaPag1(int pozitie, CampPag1Fm camp, const QString &text);
    static QString textCelulaPag1(const RandPag1 &rand, CampPag1Fm camp);

    // Some row has a name other than blank and the placeholder of a new discipline.
    bool areDisciplineEditate() const;
    // The row holds an average or a differences text: removing it loses what was typed.
    bool disciplinaAreValori(int pozitie) const;
    bool randPag1AreValori(int pozitie) const;

    // The first average cell that holds no average and no qualifier, in the order shown:
    // its row, its cell and "<discipline>, clasa <class>: <why>".
    using Greseala = medie_fm::Greseala;
    std::optional<Greseala> primaGreseala() const;
    // Why the cell's text is no average (for an average cell); empty otherwise.
    QString motivCelula(int pozitie, int celula) const;

    // What the copy holds now is what is saved (after a filling or a save).
    void marcheazaSalvat() { m_salvat = _instantaneu(); }
    // Something differs from what was last filled or saved: a header field, a row, an order,
    // a row removed.
    bool modificat() const { return _instantaneu() != m_salvat; }
    // Every saved row is marked for deletion; the template's items become new rows.
    void aplicaTemplate(const TemplateDiscipline &t);

    // The bodies of the three save calls.
    JsonOrdonat corpMaster() const;
    QList<JsonOrdonat> randuriPag1() const;
    QList<JsonOrdonat> randuriDiscipline() const;
    // The loaded document with the edited header and rows.
    DocumentComplet documentEditat(const DocumentComplet &incarcat) const;

    // What a save did: the calls that went through and the failure's text.
    struct Salvare
    {
        bool master = false;
        bool pag1 = false;
        bool discipline = false;
        std::optional<QString> eroare;
        bool reusita() const { return !eroare; }
        bool partiala() const { return eroare && (pag1 || discipline); }
    };
    // After a save that stored some sections only: those come from the reloaded document
    // (their new rows carry server ids), the others stay as edited with their deleted ids.
    void preiaSectiuniSalvate(const Salvare &s, const DocumentComplet &reincarcat);

private:
    QJsonObject _instantaneu() const;

    NivelFM m_nivel;
    int m_urmUid = 0;
    QJsonObject m_salvat;
};

// The three calls one after the other; the first failure stops the sequence.
QCoro::Task<EditorFm::Salvare> trimiteSalvareFm(ApiFoiMatricole &api, int id, NivelFM nivel, qint64 cnp,
                                                JsonOrdonat master, QList<JsonOrdonat> pag1, QList<int> stersePag1,
                                                QList<JsonOrdonat> discipline, QList<int> sterseDisc);

// The arrow keys of the discipline grid, decided from the cell's text and caret alone.
namespace grila_fm {

enum class Sageata { sus, jos, stanga, dreapta, alta };

struct Mutare
{
    bool consumat = false;
    std::optional<std::pair<int, int>> tinta; // row, cell
};

// `caret` is the selection's base; a cell number past either end wraps onto the neighbour
// row, and a row outside the grid moves nothing but still takes the key.
Mutare mutare(Sageata tasta, int caret, bool areSelectie, const QString &text, int rand, int celula, int nrRanduri,
              int nrCelule);
std::optional<std::pair<int, int>> celulaTinta(int rand, int celula, int nrRanduri, int nrCelule);

} // namespace grila_fm
