/*
 * Holds one transcript while it is edited and turns it into the bodies of the save calls.
 * hidrateaza copies a loaded document in, the cell and row methods change the copy, and
 * corpMaster, randuriPag1 and randuriDiscipline build what trimiteSalvareFm sends. Rows removed
 * after having been saved leave their ids in stersePag1 and sterseDisc. discipline and discUids
 * run in parallel, so each change of rows must touch both. The end of the file decides how arrow
 * keys move between grid cells.
 */
#include "core/foi_matricole/editor_fm.h"

#include "foundation/api_errors.h"
#include "core/api/api_foi_matricole.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kFormatDataEditorFm = u"yyyy-MM-dd"_s;

// Surrounding spaces are allowed; an empty text, a non-number or a value too large for int gives
// none.
std::optional<int> numarRegistruFm(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QJsonValue sauNullEditorFm(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

} // namespace

// The order matters beyond display: corpMaster walks this list to lay out the header's body.
const QStringList &EditorFm::cheiAntet()
{
    static const QStringList chei{u"nr_registru"_s, u"director"_s,       u"secretar"_s,
                                  u"antet"_s,       u"numele_prenumele"_s, u"unitate"_s,
                                  u"minister"_s,    u"nationalitatea"_s, u"data_si_locul_nasterii"_s,
                                  u"tata"_s,        u"mama"_s,           u"mentiuni"_s,
                                  u"cif"_s};
    return chei;
}

// Missing header values become empty texts, so every key of cheiAntet is present in texte
// afterwards.
void EditorFm::hidrateaza(const DocumentComplet &doc)
{
    const DocumentMaster &m = doc.master;
    const std::pair<QString, std::optional<QString>> campuri[] = {
        {u"director"_s, m.director},
        {u"secretar"_s, m.secretar},
        {u"antet"_s, m.antet},
        {u"numele_prenumele"_s, m.numelePrenumele},
        {u"unitate"_s, m.unitate},
        {u"minister"_s, m.minister},
        {u"nationalitatea"_s, m.nationalitatea},
        {u"data_si_locul_nasterii"_s, m.dataSiLoculNasterii},
        {u"tata"_s, m.tata},
        {u"mama"_s, m.mama},
        {u"mentiuni"_s, m.mentiuni},
        {u"cif"_s, m.cif},
    };
    texte.clear();
    texte.insert(u"nr_registru"_s, m.nrRegistru ? QString::number(*m.nrRegistru) : QString());
    for (const auto &[cheie, valoare] : campuri)
        texte.insert(cheie, valoare.value_or(QString()));
    tipDocument = m.adeveMatrico.value_or(u"FOAIE MATRICOLĂ"_s);
    if (m.dataRegistru && !m.dataRegistru->isEmpty()) {
        // Only the first ten characters are read, so "2024-06-15T00:00:00" gives 15 June 2024.
        const QDate d = QDate::fromString(m.dataRegistru->left(10), kFormatDataEditorFm);
        if (d.isValid())
            dataRegistru = d;
    }
    pag1 = doc.pag1;
    discipline = doc.discipline;
    // Rows without an order count as 0 and come first; the stable sort keeps rows of equal order
    // as they were loaded.
    std::stable_sort(discipline.begin(), discipline.end(), [](const RandDisciplina &a, const RandDisciplina &b) {
        return a.ordine.value_or(0) < b.ordine.value_or(0);
    });
    // Identities and numbers are given after the sort, because both follow the position. Loaded
    // orders 3 and 7 become 1 and 2.
    regenDiscUid();
    resyncOrdine();
    cnp = m.cnp;
}

// The counter is never set back, so refilled rows do not reuse an earlier identity: three rows
// holding 0, 1, 2 get 3, 4, 5 the next time.
void EditorFm::regenDiscUid()
{
    discUids.clear();
    for (qsizetype i = 0; i < discipline.size(); ++i)
        discUids.append(m_urmUid++);
}

// Called after each change of the discipline list, so that the stored order equals the position
// plus one and has neither gaps nor duplicates.
void EditorFm::resyncOrdine()
{
    for (qsizetype i = 0; i < discipline.size(); ++i)
        discipline[i] = discipline[i].copyWith({.ordine = int(i) + 1});
}

void EditorFm::adaugaDisciplina()
{
    RandDisciplina r;
    // A new row takes the cnp of the first existing row, and the document's own only when the list
    // is empty.
    r.cnp = discipline.isEmpty() ? cnp : discipline.first().cnp;
    // Each average column of the level gets an entry without a value, so the new row has the
    // level's full set of cells.
    for (const QString &c : m_nivel.coloaneMediiBD())
        r.medii.append({c, std::nullopt});
    r.ordine = int(discipline.size()) + 1;
    r.disciplina = QString();
    discipline.append(r);
    discUids.append(m_urmUid++);
    resyncOrdine();
}

void EditorFm::stergeDisciplina(int pozitie)
{
    if (pozitie < 0 || pozitie >= discipline.size())
        return;
    // Only a row with a positive id is known to the server and needs deleting there; a row added
    // here and removed before a save leaves no trace.
    if (discipline[pozitie].id > 0)
        sterseDisc.append(discipline[pozitie].id);
    discipline.removeAt(pozitie);
    // The identity goes with its row; otherwise every later row would take its neighbour's.
    discUids.removeAt(pozitie);
    resyncOrdine();
}

// With four rows, moving row 0 to b = 3 first lowers b to 2, since taking the row out shifts the
// rest up by one. Moving row 2 to b = 0 needs no correction.
void EditorFm::mutaDisciplina(int a, int b)
{
    if (a < 0 || a >= discipline.size())
        return;
    if (a < b)
        --b;
    // The check on a above has ruled out an empty list, so the upper bound is at least 0, as
    // std::clamp needs.
    b = std::clamp(b, 0, int(discipline.size()) - 1);
    discipline.move(a, b);
    discUids.move(a, b);
    resyncOrdine();
}

// With k average columns, cell 0 is the name, 1 to k the averages, and any higher number the
// differences. celula must not be negative: only the position is checked here.
void EditorFm::setCelulaDisciplina(int pozitie, int celula, const QString &text)
{
    if (pozitie < 0 || pozitie >= discipline.size())
        return;
    RandDisciplina &r = discipline[pozitie];
    const QStringList coloane = m_nivel.coloaneMediiBD();
    if (celula == 0) {
        r = r.copyWith({.disciplina = text});
    } else if (celula <= coloane.size()) {
        MediiDisciplina medii = r.medii;
        const QString &cheie = coloane.at(celula - 1);
        const std::optional<QString> valoare = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        // Averages are found by column key, not by index, since a loaded row may lack a column or
        // hold them in another order; a missing one is appended.
        const auto it = std::find_if(medii.begin(), medii.end(), [&](const auto &p) { return p.first == cheie; });
        if (it != medii.end())
            it->second = valoare;
        else
            medii.append({cheie, valoare});
        r = r.copyWith({.medii = medii});
    } else {
        r = r.copyWith({.diferente = text});
    }
}

// Unlike the setter, this does not check the position, so callers must pass an existing row, as
// motivCelula does.
QString EditorFm::textCelulaDisciplina(int pozitie, int celula) const
{
    const RandDisciplina &r = discipline.at(pozitie);
    const QStringList coloane = m_nivel.coloaneMediiBD();
    if (celula == 0)
        return r.disciplina.value_or(QString());
    if (celula <= coloane.size())
        return medieDin(r.medii, coloane.at(celula - 1)).value_or(QString());
    return r.diferente.value_or(QString());
}

// The new order is the highest one plus one, not the row count: orders 1, 2 and 5 give 6. Rows
// here are not renumbered after a removal, so a count could repeat a number.
void EditorFm::adaugaRandPag1()
{
    int maxim = 0;
    for (const RandPag1 &r : std::as_const(pag1))
        maxim = std::max(maxim, r.ordine.value_or(0));
    RandPag1 r;
    r.cnp = cnp;
    r.ordine = maxim + 1;
    r.unitatea = r.matricol = r.anulForma = r.anulScolar = r.observatii = QString();
    pag1.append(r);
}

// The remaining rows keep their orders, unlike the disciplines, which are renumbered.
void EditorFm::stergeRandPag1(int pozitie)
{
    if (pozitie < 0 || pozitie >= pag1.size())
        return;
    if (pag1[pozitie].id > 0)
        stersePag1.append(pag1[pozitie].id);
    pag1.removeAt(pozitie);
}

void EditorFm::setCelulaPag1(int pozitie, CampPag1Fm camp, const QString &text)
{
    if (pozitie < 0 || pozitie >= pag1.size())
        return;
    RandPag1 &r = pag1[pozitie];
    switch (camp) {
    case CampPag1Fm::ordine:
        r = r.copyWith({.ordine = numarRegistruFm(text)});
        break;
    case CampPag1Fm::unitatea:
        r = r.copyWith({.unitatea = text});
        break;
    case CampPag1Fm::matricol:
        r = r.copyWith({.matricol = text});
        break;
    case CampPag1Fm::anulForma:
        r = r.copyWith({.anulForma = text});
        break;
    case CampPag1Fm::anulScolar:
        r = r.copyWith({.anulScolar = text});
        break;
    case CampPag1Fm::observatii:
        r = r.copyWith({.observatii = text});
        break;
    }
}

QString EditorFm::textCelulaPag1(const RandPag1 &r, CampPag1Fm camp)
{
    switch (camp) {
    case CampPag1Fm::ordine:
        return r.ordine ? QString::number(*r.ordine) : QString();
    case CampPag1Fm::unitatea:
        return r.unitatea.value_or(QString());
    case CampPag1Fm::matricol:
        return r.matricol.value_or(QString());
    case CampPag1Fm::anulForma:
        return r.anulForma.value_or(QString());
    case CampPag1Fm::anulScolar:
        return r.anulScolar.value_or(QString());
    case CampPag1Fm::observatii:
        return r.observatii.value_or(QString());
    }
    return {};
}

bool EditorFm::areDisciplineEditate() const
{
    return std::any_of(discipline.begin(), discipline.end(), [](const RandDisciplina &r) {
        const QString nume = r.disciplina.value_or(QString()).trimmed();
        return !nume.isEmpty() && nume != u"— DISCIPLINĂ NOUĂ —";
    });
}

// The name does not count, and neither do texts of spaces only. A position outside the list
// answers false.
bool EditorFm::disciplinaAreValori(int pozitie) const
{
    if (pozitie < 0 || pozitie >= discipline.size())
        return false;
    const RandDisciplina &r = discipline.at(pozitie);
    const bool medii = std::any_of(r.medii.begin(), r.medii.end(),
                                   [](const auto &p) { return p.second && !p.second->trimmed().isEmpty(); });
    return medii || !r.diferente.value_or(QString()).trimmed().isEmpty();
}

// The order is left out on purpose of the test's meaning: adaugaRandPag1 gives each new row one,
// so it says nothing about typed content.
bool EditorFm::randPag1AreValori(int pozitie) const
{
    if (pozitie < 0 || pozitie >= pag1.size())
        return false;
    const RandPag1 &r = pag1.at(pozitie);
    for (const std::optional<QString> &v : {r.unitatea, r.matricol, r.anulForma, r.anulScolar, r.observatii})
        if (!v.value_or(QString()).trimmed().isEmpty())
            return true;
    return false;
}

// The name and the differences cell fall outside 1 to k and get an empty answer. The range check
// must come first, because textCelulaDisciplina reads the row unchecked.
QString EditorFm::motivCelula(int pozitie, int celula) const
{
    const int coloane = int(m_nivel.coloaneMediiBD().size());
    if (pozitie < 0 || pozitie >= discipline.size() || celula < 1 || celula > coloane)
        return {};
    return medie_fm::motivCifra(textCelulaDisciplina(pozitie, celula));
}

std::optional<EditorFm::Greseala> EditorFm::primaGreseala() const
{
    return medie_fm::primaGreseala(discipline, m_nivel);
}

// Built from the same bodies a save sends, so modificat compares what would be stored. Typing a
// value and then restoring it counts as no change, and a register number that is not a number
// equals an empty one, as both are sent as null. The removed ids are included as well; discUids
// are not, so new identities alone change nothing.
QJsonObject EditorFm::_instantaneu() const
{
    const auto iduri = [](const QList<int> &l) {
        QJsonArray a;
        for (int id : l)
            a.append(id);
        return a;
    };
    const auto randuri = [](const QList<JsonOrdonat> &l) {
        QJsonArray a;
        for (const JsonOrdonat &r : l)
            a.append(r.toJsonValue());
        return a;
    };
    return {{u"master"_s, corpMaster().toJsonValue()},
            {u"pag1"_s, randuri(randuriPag1())},
            {u"discipline"_s, randuri(randuriDiscipline())},
            {u"stersePag1"_s, iduri(stersePag1)},
            {u"sterseDisc"_s, iduri(sterseDisc)}};
}

void EditorFm::aplicaTemplate(const TemplateDiscipline &t)
{
    // The ids must be collected before the list is cleared, or the saved rows would stay on the
    // server.
    for (const RandDisciplina &r : std::as_const(discipline))
        if (r.id > 0)
            sterseDisc.append(r.id);
    discipline.clear();
    for (const TemplateDisciplinaItem &item : t.discipline) {
        RandDisciplina r;
        r.cnp = cnp;
        for (const QString &c : m_nivel.coloaneMediiBD())
            r.medii.append({c, std::nullopt});
        // This number is provisional: resyncOrdine below renumbers the rows in the order of the
        // template's list, so items ordered 10 and 20 become 1 and 2.
        r.ordine = item.ordine;
        r.disciplina = item.disciplina;
        discipline.append(r);
    }
    regenDiscUid();
    resyncOrdine();
}

// The body is ordered: the number and the date come first, then the keys of cheiAntet. An
// unreadable number and a missing date are sent as null, while an empty header text goes as an
// empty text.
JsonOrdonat EditorFm::corpMaster() const
{
    JsonOrdonat o = JsonOrdonat::obiect();
    const std::optional<int> nr = numarRegistruFm(text(u"nr_registru"_s));
    o.set(u"nr_registru"_s, nr ? JsonOrdonat(*nr) : JsonOrdonat());
    o.set(u"data_registru"_s, dataRegistru ? JsonOrdonat(dataRegistru->toString(kFormatDataEditorFm)) : JsonOrdonat());
    for (const QString &cheie : cheiAntet()) {
        if (cheie == u"mentiuni")
            o.set(u"adeve_matrico"_s, sauNullEditorFm(tipDocument));   // the server's column order
        if (cheie != u"nr_registru")
            o.set(cheie, text(cheie));
    }
    return o;
}

QList<JsonOrdonat> EditorFm::randuriPag1() const
{
    QList<JsonOrdonat> a;
    for (const RandPag1 &r : pag1)
        a.append(r.toUpdatePayload());
    return a;
}

QList<JsonOrdonat> EditorFm::randuriDiscipline() const
{
    QList<JsonOrdonat> a;
    for (const RandDisciplina &r : discipline)
        a.append(r.toUpdatePayload(m_nivel));
    return a;
}

// Starting from the loaded document keeps the fields the editor does not hold. Header texts that
// were absent come back as empty texts.
DocumentComplet EditorFm::documentEditat(const DocumentComplet &incarcat) const
{
    DocumentComplet d = incarcat;
    DocumentMaster &m = d.master;
    m.nrRegistru = numarRegistruFm(text(u"nr_registru"_s));
    m.dataRegistru = dataRegistru ? std::optional<QString>(dataRegistru->toString(kFormatDataEditorFm)) : std::nullopt;
    m.director = text(u"director"_s);
    m.secretar = text(u"secretar"_s);
    m.antet = text(u"antet"_s);
    m.numelePrenumele = text(u"numele_prenumele"_s);
    m.unitate = text(u"unitate"_s);
    m.minister = text(u"minister"_s);
    m.nationalitatea = text(u"nationalitatea"_s);
    m.dataSiLoculNasterii = text(u"data_si_locul_nasterii"_s);
    m.tata = text(u"tata"_s);
    m.mama = text(u"mama"_s);
    m.mentiuni = text(u"mentiuni"_s);
    m.cif = text(u"cif"_s);
    m.adeveMatrico = tipDocument;
    d.pag1 = pag1;
    d.discipline = discipline;
    return d;
}

// The header has no branch: its texts stay as edited. The caller decides what then counts as
// saved, as m_salvat is not touched here.
void EditorFm::preiaSectiuniSalvate(const Salvare &s, const DocumentComplet &reincarcat)
{
    if (s.pag1) {
        pag1 = reincarcat.pag1;
        // These ids were deleted by the save that went through; kept, they would be sent again
        // with the next one.
        stersePag1.clear();
    }
    if (s.discipline) {
        discipline = reincarcat.discipline;
        // The same order as in hidrateaza, so that a reloaded list looks as it does after opening.
        std::stable_sort(discipline.begin(), discipline.end(), [](const RandDisciplina &a, const RandDisciplina &b) {
            return a.ordine.value_or(0) < b.ordine.value_or(0);
        });
        sterseDisc.clear();
        regenDiscUid();
        resyncOrdine();
    }
}

// The bodies are taken by value, so the editor can change or go away while the calls run; api is a
// reference and must outlive them. Each flag is set only after its call returned. If the second
// call fails, master is true, pag1 and discipline are false, and partiala() is false too, since it
// looks at the two row sections only.
QCoro::Task<EditorFm::Salvare> trimiteSalvareFm(ApiFoiMatricole &api, int id, NivelFM nivel, qint64 cnp,
                                                JsonOrdonat master, QList<JsonOrdonat> pag1, QList<int> stersePag1,
                                                QList<JsonOrdonat> discipline, QList<int> sterseDisc)
{
    EditorFm::Salvare s;
    const QString cuvant = nivel.nume();
    try {
        co_await api.fmActualizeazaMaster(master, id, cuvant);
        s.master = true;
        co_await api.fmActualizeazaPag1(cnp, cuvant, pag1, stersePag1);
        s.pag1 = true;
        co_await api.fmActualizeazaDiscipline(cnp, cuvant, discipline, sterseDisc);
        s.discipline = true;
    } catch (const std::exception &e) {
        s.eroare = mesajEroare(e);
    }
    co_return s;
}

namespace grila_fm {

// With five cells in a row, cell -1 of row 2 becomes cell 4 of row 1, and cell 5 of row 2 becomes
// cell 0 of row 3. The row is checked after the wrap, so cell -1 of row 0 ends at row -1 and gives
// none.
std::optional<std::pair<int, int>> celulaTinta(int rand, int celula, int nrRanduri, int nrCelule)
{
    if (celula < 0) {
        --rand;
        celula = nrCelule - 1;
    } else if (celula >= nrCelule) {
        ++rand;
        celula = 0;
    }
    if (rand < 0 || rand >= nrRanduri)
        return std::nullopt;
    return std::pair{rand, celula};
}

// An empty result leaves the key to the text field. A taken key without a target means the edge of
// the grid, where the caret stays.
Mutare mutare(Sageata tasta, int caret, bool areSelectie, const QString &text, int rand, int celula, int nrRanduri,
              int nrCelule)
{
    caret = std::clamp(caret, 0, int(text.size()));
    switch (tasta) {
    case Sageata::jos:
        // Down leaves the cell only from its last line: in "a\nb" a caret at 0 still has a line
        // break after it and stays, a caret at 3 moves on. Up tests the text before the caret in
        // the same way.
        if (text.mid(caret).contains(u'\n'))
            return {};
        return {true, celulaTinta(rand + 1, celula, nrRanduri, nrCelule)};
    case Sageata::sus:
        if (text.left(caret).contains(u'\n'))
            return {};
        return {true, celulaTinta(rand - 1, celula, nrRanduri, nrCelule)};
    case Sageata::dreapta:
        // Sideways keys leave the cell only from the end of the text they point to, and never with
        // a selection, which the field itself must handle first.
        if (areSelectie || caret != text.size())
            return {};
        return {true, celulaTinta(rand, celula + 1, nrRanduri, nrCelule)};
    case Sageata::stanga:
        if (areSelectie || caret != 0)
            return {};
        return {true, celulaTinta(rand, celula - 1, nrRanduri, nrCelule)};
    case Sageata::alta:
        break;
    }
    return {};
}

} // namespace grila_fm
