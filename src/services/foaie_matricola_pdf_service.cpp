#include "services/foaie_matricola_pdf_service.h"

#include "core/foi_matricole/fm_brute_processor.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/document_names.h"
#include "platform/system/probed_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace pdf;

namespace {

const QColor kGriAntet = QColor::fromRgbF(0.933, 0.933, 0.933);
const QColor kGriMedie = QColor::fromRgbF(0.96, 0.96, 0.96);
const QString kFoaie = u"FOAIE MATRICOLĂ"_s;

QString sau(const std::optional<QString> &v, const QString &implicit = QString())
{
    return v ? *v : implicit;
}

bool eNumar(const QString &t)
{
    return fm::numarDinText(t).has_value();
}

// A table cell; centred texts that are not numbers shrink to fit narrow columns.
Node _celula(const QString &text, qreal size, bool bold = false, bool center = false, double scale = 1.0)
{
    qreal marime = size;
    qreal orizontal = 4;
    const QString t = text.trimmed();
    if (center && t.size() > 2 && t != u"-"_s && !eNumar(t)) {
        marime = t.size() <= 9 ? 7.5 : 6.5;
        orizontal = 1;
    }
    Text txt(text);
    txt.size(marime).bold(bold).align(center ? Align::Center : Align::Start);
    return Box(txt).padding(QMarginsF(orizontal, 3 * scale, orizontal, 3 * scale));
}

Node casete(const QString &text, int numar, qreal latura)
{
    return LetterBoxes(text, numar, latura).border(0.5).textSize(11);
}

Node centrat(const Node &n)
{
    return Row({Expanded(), n, Expanded()});
}

Node _cnpCasete(const QString &cnp) { return casete(cnp, 13, 18); }

Node _cifCasete(const QString &cif)
{
    return Row({Text(u"C.I.F. "_s).size(11).bold(), casete(cif, 8, 16)}).crossAlign(CrossAlign::Center);
}

template<typename T>
QList<T> sortatDupaOrdine(QList<T> l)
{
    std::stable_sort(l.begin(), l.end(), [](const T &a, const T &b) { return a.ordine.value_or(0) < b.ordine.value_or(0); });
    return l;
}

QString valoareCelula(const std::optional<QString> &v)
{
    if (!v)
        return u"-"_s;
    const QString t = v->trimmed();
    if (t.isEmpty() || t == u"-"_s)
        return u"-"_s;
    if (const std::optional<double> n = fm::numarDinText(t))
        return FoaieMatricolaPdfService::_formatRO(*n);
    return t;
}

QString sauLinie(const std::optional<QString> &v)
{
    const QString t = v ? v->trimmed() : QString();
    return t.isEmpty() ? u"-"_s : t;
}

Node _tabelPag1(const DocumentComplet &doc)
{
    const bool lic = doc.nivel == NivelFM::lic;
    Table t({TableColumn::flex(3), TableColumn::flex(1.4), TableColumn::flex(1.6), TableColumn::flex(1),
             TableColumn::flex(lic ? 2.4 : 1.2)});
    t.grid(GridStyle::Full, 0.5).cellPadding(0).verticalAlign(VAlign::Middle);
    const QStringList antet{u"Unitatea de învățământ"_s, u"Nr. matricol"_s, u"Anul și forma de învățământ"_s,
                            u"Anul școlar"_s,
                            lic ? u"Filieră/Profil/Specializare/\nCalificare profesională"_s : u"Observații*"_s};
    QList<Cell> cap;
    for (const QString &a : antet)
        cap.append(Cell(_celula(a, 9, true, true)));
    t.row(cap, kGriAntet);
    for (const RandPag1 &r : sortatDupaOrdine(doc.pag1))
        t.row({Cell(_celula(sauLinie(r.unitatea), 9)), Cell(_celula(sauLinie(r.matricol), 9, false, true)),
               Cell(_celula(sauLinie(r.anulForma), 9, false, true)), Cell(_celula(sauLinie(r.anulScolar), 9, false, true)),
               Cell(_celula(sauLinie(r.observatii), 9, false, true))});
    return t;
}

Node _pagina1(const DocumentComplet &doc, bool cuXIII)
{
    const DocumentMaster &m = doc.master;
    const auto titlu = [](const QString &t, qreal size) { return Text(t).size(size).bold().align(Align::Center); };
    Column c;
    c.add(titlu(u"ROMÂNIA"_s, 12));
    c.add(VSpace(2));
    c.add(titlu(sau(m.minister, u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s), 12));
    c.add(VSpace(8));
    c.add(titlu(sau(m.unitate), 12));
    c.add(Text(u"(unitatea de învățământ)"_s).size(8).align(Align::Center));
    c.add(VSpace(4));
    c.add(centrat(_cifCasete(FoaieMatricolaPdfService::textCif(m.cif))));
    c.add(VSpace(4));
    if (m.antet && !m.antet->isEmpty())
        c.add(Text(*m.antet).size(8).align(Align::Center));
    c.add(VSpace(14));
    const QString data = FoaieMatricolaPdfService::_formatDate(m.dataRegistru);
    c.add(Text(u"Nr. "_s + (m.nrRegistru ? QString::number(*m.nrRegistru) : u"____"_s) + u" din "_s
               + (data == u"-"_s ? u"____________"_s : data))
              .size(11)
              .bold());
    c.add(VSpace(16));
    c.add(titlu(sau(m.adeveMatrico, kFoaie), 22));
    c.add(VSpace(4));
    c.add(titlu(doc.nivel.subtitluCu(cuXIII), 13));
    c.add(VSpace(16));
    c.add(titlu(sau(m.numelePrenumele).toUpper(), 16));
    c.add(Text(u"(numele și prenumele)"_s).size(8).align(Align::Center));
    c.add(VSpace(14));
    c.add(centrat(Row({Text(u"Cod numeric personal  "_s).size(11), _cnpCasete(FoaieMatricolaPdfService::textCnp(m.cnp))})
                      .crossAlign(CrossAlign::Center)));
    c.add(VSpace(14));
    const auto subliniat = [](const QString &valoare, const QString &legenda) {
        return Column({centrat(Box(Text(valoare).size(11))
                                   .border(Side::Bottom, 0.6, Qt::black, LineStyle::Dashed)
                                   .dash(3, 3)
                                   .padding(QMarginsF(4, 2, 4, 2))),
                       VSpace(2), Text(legenda).size(8).align(Align::Center)});
    };
    c.add(Row({Node(subliniat(sau(m.dataSiLoculNasterii), u"Data și locul nașterii"_s)).flex(1), HSpace(24),
               Node(subliniat(sau(m.nationalitatea), u"naționalitatea"_s)).flex(1)}));
    c.add(VSpace(14));
    Table parinti({TableColumn::flex(2), TableColumn::flex(1), TableColumn::flex(2)});
    parinti.grid(GridStyle::Full, 0.5).cellPadding(6).textStyle(10);
    parinti.row({u"Numele și prenumele"_s, Cell(u"tatălui"_s).align(Align::Center), sau(m.tata).trimmed()});
    parinti.row({QString(), Cell(u"mamei"_s).align(Align::Center), sau(m.mama).trimmed()});
    c.add(parinti);
    c.add(VSpace(18));
    c.add(Text(u"a) Situația școlară generală"_s).size(11).bold());
    c.add(VSpace(6));
    c.add(_tabelPag1(doc));
    c.add(VSpace(6));
    c.add(Text(u"*Se va menționa, dacă este cazul tipul de clasă absolvită (învățământ de artă, sportiv, special etc.)"_s)
              .size(8));
    return c;
}

QString medieAniText(const DocumentComplet &doc, bool cuXIII)
{
    const std::optional<double> m = doc.mediaGeneralaAniStudii(cuXIII);
    if (!m)
        return {};
    return FoaieMatricolaPdfService::_formatRO(*m) + u" ("_s + FoaieMatricolaPdfService::_inLitere(*m) + u')';
}

Node _pagina2(const DocumentComplet &doc, bool cuXIII, double s)
{
    const DocumentMaster &m = doc.master;
    Column c;
    c.add(Text(u"b) Situația școlară pe discipline de învățământ și pe clase"_s).size(11).bold());
    c.add(VSpace(6 * s));
    c.add(FoaieMatricolaPdfService::_tabelDiscipline(doc, cuXIII, s));
    c.add(VSpace(8 * s));
    const QString medie = m.adeveMatrico == kFoaie ? medieAniText(doc, cuXIII) : QString();
    c.add(Row({Text(u"Media generală a anilor de studii "_s).size(11).bold(), HSpace(12),
               Box(Text(medie.isEmpty() ? u"-"_s : medie).size(12).bold())
                   .border(0.5, Qt::black)
                   .padding(QMarginsF(12, 4, 12, 4)),
               Expanded()})
              .crossAlign(CrossAlign::Center));
    c.add(VSpace(14 * s));
    c.add(Text(u"Mențiuni privind performanțele obținute, anii de repetenție, amânare medicală, respingere la examenul de absolvire etc."_s)
              .size(9)
              .bold());
    c.add(VSpace(4 * s));
    c.add(Box(Text(sau(m.mentiuni, u"-"_s)).size(10)).border(0.5, Qt::black).padding(6).minHeight(30 * s));
    c.add(VSpace(12 * s));
    c.add(Text(u"Se certifică exactitatea datelor din prezenta foaie matricolă."_s).size(10).bold());
    c.add(VSpace(16 * s));
    const auto semnatura = [](const QString &functie, const QString &nume) {
        return Column({Text(functie).size(11).bold().align(Align::Center), VSpace(4),
                       Text(nume).size(11).bold().align(Align::Center)});
    };
    c.add(Row({Node(semnatura(u"DIRECTOR,"_s, sau(m.director))).flex(1),
               Node(semnatura(u"SECRETAR,"_s, sau(m.secretar))).flex(1)}));
    c.add(VSpace(18 * s));
    c.add(Text(u"LS."_s).size(11).bold());
    return c;
}

QString titluDocument(const DocumentComplet &doc)
{
    return sau(doc.master.adeveMatrico, u"Document"_s) + u" - "_s + sau(doc.master.numelePrenumele);
}

} // namespace

// --- Formats ---------------------------------------------------------------------------

QString FoaieMatricolaPdfService::_formatRO(double numar)
{
    return QString::number(numar, 'f', 2).replace(u'.', u',');
}

QString FoaieMatricolaPdfService::_inLitere(double numar)
{
    static const QStringList cuvinte{u"zero"_s, u"unu"_s, u"doi"_s,  u"trei"_s, u"patru"_s, u"cinci"_s,
                                     u"șase"_s, u"șapte"_s, u"opt"_s, u"nouă"_s, u"zece"_s};
    const qint64 n = std::llround(numar * 100);
    const qint64 intreg = n / 100;
    const qint64 sutimi = n % 100;
    QString out = intreg >= 0 && intreg <= 10 ? cuvinte[intreg] : QString::number(intreg);
    if (sutimi != 0)
        out += u' ' + QString::number(sutimi) + u'%';
    return out;
}

QString FoaieMatricolaPdfService::_formatDate(const std::optional<QString> &text)
{
    if (!text)
        return u"-"_s;
    const QString t = text->trimmed();
    const QString lower = t.toLower();
    if (t.isEmpty() || lower == u"null"_s || lower.startsWith(u"0000-00-00"_s))
        return u"-"_s;
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(t.left(10), u"yyyy-MM-dd"_s);
    if (!d.isValid())
        d = QDateTime::fromString(t.left(19), u"yyyy-MM-dd HH:mm:ss"_s);
    return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : u"-"_s;
}

QString FoaieMatricolaPdfService::textCnp(qint64 cnp)
{
    return QString::number(cnp).rightJustified(13, u'0');
}

QString FoaieMatricolaPdfService::textCif(const std::optional<QString> &cif)
{
    QString cifre;
    for (QChar c : sau(cif))
        if (c >= u'0' && c <= u'9')
            cifre += c;
    return cifre.rightJustified(8, u' ');
}

// --- Tables and pages ------------------------------------------------------------------

Node FoaieMatricolaPdfService::_tabelDiscipline(const DocumentComplet &doc, bool cuXIII, double s)
{
    const QStringList clase = doc.nivel.coloaneClaseCu(cuXIII);
    const QStringList chei = doc.nivel.coloaneMediiBDCu(cuXIII);
    QList<TableColumn> coloane{TableColumn::flex(1)};
    for (qsizetype i = 0; i < chei.size(); ++i)
        coloane.append(TableColumn::fixed(34));
    coloane.append(TableColumn::fixed(50));
    Table t(coloane);
    t.grid(GridStyle::Full, 0.5).cellPadding(0).verticalAlign(VAlign::Middle);
    const auto antet = [](const QString &text) {
        return Cell(Box(Text(text).size(9).bold().align(Align::Center)).padding(4));
    };
    QList<Cell> cap{antet(u"DISCIPLINELE DE ÎNVĂȚĂMÂNT"_s)};
    for (const QString &c : clase)
        cap.append(antet(c));
    cap.append(antet(u"Diferențe"_s));
    t.row(cap, kGriAntet);
    for (const RandDisciplina &r : sortatDupaOrdine(doc.discipline)) {
        QList<Cell> rand{Cell(_celula(sau(r.disciplina, u"-"_s), 8, false, false, s))};
        for (const QString &k : chei)
            rand.append(Cell(_celula(valoareCelula(medieDin(r.medii, k)), 8, false, true, s)));
        rand.append(Cell(_celula(sauLinie(r.diferente), 8, false, true, s)));
        t.row(rand);
    }
    QList<Cell> medii{Cell(_celula(u"MEDIA GENERALĂ"_s, 9, true))};
    for (const QString &k : chei) {
        const std::optional<double> m = doc.mediaGeneralaPeClasa(k);
        medii.append(Cell(_celula(m ? _formatRO(*m) : u"-"_s, 9, true, true)));
    }
    medii.append(Cell(_celula(u"-"_s, 9, true, true)));
    t.row(medii, kGriMedie);
    return t;
}

FoaieMatricolaPdfService::Potrivire FoaieMatricolaPdfService::genereazaPotrivit(const DocumentComplet &doc,
                                                                                bool cuXIII)
{
    const Fonts fonturi = Fonts::roboto();
    Potrivire p;
    double s = 1.0;
    for (int incercare = 0;; ++incercare) {
        Document d;
        d.setTitle(titluDocument(doc));
        d.setFonts(fonturi);
        Flow &flow = d.addFlow(PageSetup{QSizeF(kA4Width, kA4Height), QMarginsF(32, 28, 32, 28)});
        flow.add(_pagina1(doc, cuXIII));
        flow.add(PageBreak());
        flow.add(_pagina2(doc, cuXIII, s));
        p.pagini = d.layout().pageCount;
        p.scala = s;
        p.constructii = incercare + 1;
        if (incercare >= 6 || p.pagini <= 2 || !(s > 0.62)) {
            p.pdf = d.toPdf();
            return p;
        }
        s = std::clamp(s - 0.07, 0.62, 1.0);
    }
}

QByteArray FoaieMatricolaPdfService::genereaza(const DocumentComplet &doc, bool cuXIII)
{
    return genereazaPotrivit(doc, cuXIII).pdf;
}

QString FoaieMatricolaPdfService::_folderTemporar()
{
    // Beside the program where installs keep their papers; a folder there that cannot be made
    // or written in is passed over for the user's documents.
    return platform::programOrDocumentsSubfolder(u"veridan3_foi_matricole"_s);
}

QString FoaieMatricolaPdfService::numeFisier(const DocumentComplet &doc, const QDateTime &cand)
{
    const QString subiect = doc.master.numelePrenumele ? *doc.master.numelePrenumele : QString::number(doc.master.cnp);
    return platform::documentFileName(sau(doc.master.adeveMatrico, u"Document"_s), subiect, u"pdf"_s, cand);
}

QString FoaieMatricolaPdfService::genereazaSiPreview(EcranApelant *ecran, const DocumentComplet &doc, bool cuXIII)
{
    const QByteArray bytes = genereaza(doc, cuXIII);
    const QString cale = QDir(_folderTemporar()).filePath(numeFisier(doc, QDateTime::currentDateTime()));
    return scriePdfSiDeschide(ecran, cale, bytes);
}

// --- Checks and the combined transcript -------------------------------------------------

QList<DiferentaMedie> FoaieMatricolaPdfService::verificaDiferenteMedii(const DocumentComplet &doc)
{
    static const QHash<int, QString> romane{{5, u"V"_s},  {6, u"VI"_s},  {7, u"VII"_s},  {8, u"VIII"_s}, {9, u"IX"_s},
                                            {10, u"X"_s}, {11, u"XI"_s}, {12, u"XII"_s}, {13, u"XIII"_s}};
    QList<DiferentaMedie> out;
    const QStringList chei = doc.nivel.coloaneMediiBD();
    for (const auto &[clasa, ref] : doc.mediiRef) {
        if (clasa < 5 || clasa > 13)
            continue;
        const QString cheie = QString::number(clasa) + u"_media_numeric"_s;
        if (!chei.contains(cheie))
            continue;
        const std::optional<double> m = doc.mediaGeneralaPeClasa(cheie);
        if (!m)
            continue;
        const double rotunjit = QString::number(*m, 'f', 2).toDouble();
        // A hair of tolerance so that 0.01 written in binary still counts as 0.01.
        if (std::abs(rotunjit - ref.media) <= 0.01 + 1e-9)
            continue;
        out.append({romane.value(clasa), rotunjit, ref.media, ref.status});
    }
    return out;
}

QString FoaieMatricolaPdfService::linieDiferenta(const DiferentaMedie &d)
{
    return u"• Clasa "_s + d.clasa + u": calculat = "_s + _formatRO(d.mediaCalculata) + u", arhivă = "_s
        + _formatRO(d.mediaReferintei) + u" ("_s + d.status + u')';
}

namespace {

QJsonArray listaCombinat(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isNull() || v.isUndefined())
        return {};
    if (!v.isArray())
        throw AppError(u"Datele combinate nu pot fi citite: „%1” nu este o listă."_s.arg(key));
    const QJsonArray a = v.toArray();
    for (const QJsonValue &e : a)
        if (!e.isObject())
            throw AppError(u"Datele combinate nu pot fi citite: „%1” nu este o listă."_s.arg(key));
    return a;
}

} // namespace

DocumentComplet FoaieMatricolaPdfService::construiesteDocumentCombinatPublic(const QJsonObject &combinat)
{
    DocumentComplet d;
    d.nivel = NivelFM::combinat;
    const QJsonValue master = combinat.value(u"master"_s);
    if (!master.isNull() && !master.isUndefined() && !master.isObject())
        throw AppError(u"Datele combinate nu pot fi citite: antetul nu este un obiect."_s);
    d.master = DocumentMaster::fromJson(master.toObject(), NivelFM::gim);

    const auto randuri = [&combinat](const QString &key, NivelFM nivel) {
        QList<RandPag1> l;
        const QJsonArray a = listaCombinat(combinat, key);
        for (const QJsonValue &v : a)
            l.append(RandPag1::fromJson(v.toObject(), nivel));
        return sortatDupaOrdine(l);
    };
    const QList<RandPag1> toate = randuri(u"pag1_prim"_s, NivelFM::primar) + randuri(u"pag1_gim"_s, NivelFM::gim);
    int ordine = 0;
    for (const RandPag1 &r : toate) {
        RandPag1 n = r;
        n.ordine = ++ordine;
        d.pag1.append(n);
    }

    QStringList chei;
    QHash<QString, QHash<QString, QString>> medii;
    QHash<QString, int> ordini;
    QHash<QString, QString> nume;
    const auto merge = [&](const QJsonArray &lista, NivelFM nivel, bool primar) {
        const QStringList coloane = nivel.coloaneMediiBD();
        const auto eDisciplinaPlaceholderGol = [&coloane](const QJsonObject &r, const QString &denumire) {
            if (!denumire.startsWith(u"—"_s))
                return false;
            for (const QString &c : coloane)
                if (!r.value(c).toVariant().toString().trimmed().isEmpty())
                    return false;
            return true;
        };
        for (const QJsonValue &v : lista) {
            const QJsonObject r = v.toObject();
            const QString denumire = r.value(u"disciplina"_s).toVariant().toString().trimmed();
            if (denumire.isEmpty() || eDisciplinaPlaceholderGol(r, denumire))
                continue;
            const QString sus = denumire.toUpper();
            const QString cheie = FmBruteProcessor::_normalizeazaDiacritice(sus);
            if (!medii.contains(cheie)) {
                medii.insert(cheie, {});
                chei.append(cheie);
            }
            for (const QString &c : coloane) {
                const QString val = r.value(c).toVariant().toString().trimmed();
                if (!val.isEmpty())
                    medii[cheie].insert(c, val);
            }
            bool ok = false;
            const int o = r.value(u"ordine"_s).toVariant().toString().trimmed().toInt(&ok);
            if (ok && primar)
                ordini.insert(cheie, o);
            else if (ok && !ordini.contains(cheie))
                ordini.insert(cheie, o + 100);
            const auto n = nume.constFind(cheie);
            if (n == nume.constEnd() || FmBruteProcessor::numarDiacritice(sus) > FmBruteProcessor::numarDiacritice(*n))
                nume.insert(cheie, sus);
        }
    };
    merge(listaCombinat(combinat, u"disc_prim"_s), NivelFM::primar, true);
    merge(listaCombinat(combinat, u"disc_gim"_s), NivelFM::gim, false);
    std::stable_sort(chei.begin(), chei.end(),
                     [&ordini](const QString &a, const QString &b) { return ordini.value(a, 999) < ordini.value(b, 999); });
    const QStringList coloaneCombinat = NivelFM(NivelFM::combinat).coloaneMediiBD();
    for (const QString &cheie : chei) {
        RandDisciplina r;
        r.cnp = d.master.cnp;
        if (ordini.contains(cheie))
            r.ordine = ordini.value(cheie);
        else
            r.ordine = 0;
        r.disciplina = nume.value(cheie, cheie);
        for (const QString &c : coloaneCombinat) {
            const auto it = medii[cheie].constFind(c);
            r.medii.append({c, it != medii[cheie].constEnd() ? std::optional<QString>(*it) : std::nullopt});
        }
        d.discipline.append(r);
    }
    const QJsonObject ref = combinat.value(u"medii_ref"_s).toObject();
    for (auto it = ref.begin(); it != ref.end(); ++it) {
        bool ok = false;
        const int clasa = it.key().trimmed().toInt(&ok);
        if (ok && it.value().isObject())
            d.mediiRef[clasa] = MediaReferinta::fromJson(it.value().toObject());
    }
    return d;
}

// --- The register intake block ------------------------------------------------------------

Node FoaieMatricolaPdfService::registruIntrare(const DocumentComplet &doc, const std::optional<QString> &titlu,
                                               bool cuXIII)
{
    const DocumentMaster &m = doc.master;
    const auto linie = [](const QString &eticheta, const std::optional<QString> &valoare, qreal indent = 0) {
        const QString v = valoare ? valoare->trimmed() : QString();
        Text t{Span(eticheta + u' ').bold(), Span(v.isEmpty() ? QString(34, u'.') : v)};
        t.size(8);
        return Box(t).padding(QMarginsF(indent, 0, 0, 2.5));
    };
    const QString nume = m.numelePrenumele
        ? *m.numelePrenumele
        : QString(sau(m.nume) + u' ' + sau(m.prenume)).trimmed();
    Row sus({Node(Text(nume).size(12).bold()).flex(1)});
    if (titlu && !titlu->isEmpty())
        sus.add(Text(*titlu).size(8).bold().color(QColor::fromRgbF(0.38, 0.38, 0.38)));

    Column stanga;
    stanga.add(Text(u"Registrul matricol "_s + sau(m.nrMatricol).trimmed()).size(8).bold());
    stanga.add(VSpace(4));
    stanga.add(linie(u"Numele"_s, m.nume));
    stanga.add(linie(u"Prenumele"_s, m.prenume));
    stanga.add(Text(u"Prenumele părinților:"_s).size(8).bold());
    stanga.add(linie(u"Tatăl"_s, m.tata, 8));
    stanga.add(linie(u"Mama"_s, m.mama, 8));
    stanga.add(linie(u"Naționalitatea"_s, m.nationalitatea));
    stanga.add(linie(u"Data și locul nașterii"_s, m.dataSiLoculNasterii));
    stanga.add(linie(u"CNP"_s, textCnp(m.cnp)));
    stanga.add(linie(u"Înscris pe baza"_s, std::nullopt));
    stanga.add(VSpace(5));
    stanga.add(Text(u"MENȚIUNI (amânare, repetare, transfer, corigențe etc.):"_s).size(8).bold());
    stanga.add(VSpace(1));
    const QString mentiuni = sau(m.mentiuni).trimmed();
    stanga.add(Text(mentiuni.isEmpty() ? u"—"_s : mentiuni).size(8));
    stanga.add(VSpace(6));
    stanga.add(linie(u"Eliberat foaie matricolă pentru clasa"_s, std::nullopt));
    stanga.add(linie(u"Nr. registru eliberare acte / Data"_s, std::nullopt));

    const QString medie = medieAniText(doc, cuXIII);
    Column dreapta;
    dreapta.add(_tabelDiscipline(doc, cuXIII, 1.0));
    dreapta.add(VSpace(6));
    dreapta.add(Text(u"Media generală a anilor de studii: "_s + (medie.isEmpty() ? u"—"_s : medie)).size(10).bold());
    dreapta.add(VSpace(16));
    dreapta.add(Row({Text(u"Secretar,"_s).size(9), Text(u"Director,"_s).size(9), Text(u"L.S."_s).size(9)})
                    .mainAlign(MainAlign::SpaceEvenly));

    Row corp({Node(stanga).flex(38), HSpace(12), Node(dreapta).flex(62)});
    corp.crossAlign(CrossAlign::Start);
    return Box(Column({sus, VSpace(6), corp})).border(0.6, Qt::black).padding(8);
}
