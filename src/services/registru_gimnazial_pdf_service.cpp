#include "services/registru_gimnazial_pdf_service.h"

#include "core/json_util.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/document_names.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

using namespace Qt::StringLiterals;
using namespace pdf;

namespace {

const QColor kGri = QColor::fromRgba(0xFF616161);
const QMarginsF kMarginiElev(28, 26, 28, 20);
// Text is shrunk step by step down to this share of its size before a page is cut.
const QList<qreal> kScale{1.0, 0.95, 0.9, 0.85, 0.8};

QString _v(const QJsonObject &m, const QString &key) { return json::textForm(m.value(key)).trimmed(); }

struct Stil
{
    qreal f = 1.0;
    qreal s(qreal size) const { return size * f; }
};

Node _linie(const Stil &st, const QString &eticheta, const QString &valoare, qreal fs = 9)
{
    Text t{Span(eticheta + u' '), valoare.isEmpty() ? Span(QString(40, u'.')) : Span(valoare).bold()};
    t.size(st.s(fs));
    return Box(t).padding(QMarginsF(0, 0, 0, 3 * st.f));
}

Node _actEliberat(const Stil &st, const QString &titlu, const QString &serie, const QString &nr, const QString &data,
                  bool faraSerie = false)
{
    const QString n = nr.isEmpty() ? QString(7, QChar(0x2026)) : nr;
    const QString d = data.isEmpty() ? QString(6, QChar(0x2026)) : data;
    const QString detalii = faraSerie
        ? QString(u"Nr. x) "_s + n + u"   Data "_s + d)
        : u"Seria "_s + (serie.isEmpty() ? QString(3, QChar(0x2026)) + u".."_s : serie) + u"  Nr "_s + n + u"   Data "_s + d;
    return Box(Column({Text(titlu).size(st.s(8)).bold().italic(), Text(detalii).size(st.s(8))}))
        .padding(QMarginsF(0, 0, 0, 6 * st.f));
}

Node _cnpBoxes(const Stil &st, const QString &cnp)
{
    const QString t = cnp.leftJustified(13, u' ', true);
    Row r({Text(u"C.N.P. "_s).size(st.s(9))});
    for (int i = 0; i < 13; ++i)
        r.add(Box(Text(t.mid(i, 1).trimmed()).size(st.s(9)).align(Align::Center))
                  .size(13, 14)
                  .border(0.6, Qt::black)
                  .alignContent(Align::Center, VAlign::Middle));
    r.add(Expanded());
    r.crossAlign(CrossAlign::Center);
    return r;
}

Cell _celTab(const Stil &st, const QString &text, qreal size, bool bold = false, bool stanga = false)
{
    return Cell(Box(Text(text).size(st.s(size)).bold(bold).align(stanga ? Align::Start : Align::Center))
                    .padding(QMarginsF(3, 2.5 * st.f, 3, 2.5 * st.f)));
}

Node gol(qreal h, const Stil &st) { return VSpace(h * st.f); }

Node _coperta(const QMap<QString, QString> &u)
{
    const QString minister = u.value(u"minister"_s).trimmed();
    const QString antet = u.value(u"antet"_s).trimmed();
    Column c;
    c.crossAlign(CrossAlign::Center);
    const auto t = [](const QString &s, qreal size, bool bold = false) {
        return Text(s).size(size).bold(bold).align(Align::Center);
    };
    c.add(t((minister.isEmpty() ? u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s : minister).toUpper(), 10));
    c.add(VSpace(2));
    c.add(t(u.value(u"unitate"_s).trimmed().toUpper(), 10));
    if (!antet.isEmpty()) {
        c.add(VSpace(8));
        c.add(t(antet, 9));
    }
    c.add(VSpace(10));
    c.add(t(u"Cod SIRUES"_s, 9));
    c.add(VSpace(3));
    Row sirues;
    for (int i = 0; i < 10; ++i)
        sirues.add(Box().size(16, 15).border(0.6, Qt::black));
    c.add(Row({Expanded(), sirues, Expanded()}));
    c.add(VSpace(12));
    c.add(t(u"REGISTRU MATRICOL"_s, 15, true));
    c.add(VSpace(8));
    c.add(t(u"PENTRU ÎNVĂȚĂMÂNTUL PRIMAR ȘI GIMNAZIAL"_s, 11));
    c.add(VSpace(3));
    c.add(t(u"(clasa pregătitoare – clasa a VIII-a)"_s, 10));
    c.add(VSpace(10));
    c.add(t(u"VOLUMUL "_s + QString(6, QChar(0x2026)), 13, true));
    c.add(VSpace(6));
    c.add(t(u"Anii școlari: "_s + QString(12, QChar(0x2026)), 10));
    c.add(VSpace(26));
    c.add(Text(u"* La clasele I–IV se consemnează calificativele anuale (FB/B/S/I); la clasele V–VIII, mediile anuale. Clasa pregătitoare se consemnează la mențiuni, fără calificative."_s)
              .size(8));
    return Box(c).width(330).border(0.9, Qt::black).padding(QMarginsF(20, 24, 20, 16));
}

Node _paginaPara(const QJsonObject &e, const Stil &st)
{
    QString reg = _v(e, u"volum"_s);
    if (!_v(e, u"pagina"_s).isEmpty())
        reg += u", pagina "_s + _v(e, u"pagina"_s);
    if (!_v(e, u"nr_matricol"_s).isEmpty())
        reg += u", Nr. matricol "_s + _v(e, u"nr_matricol"_s);
    QStringList loc;
    for (const QString &k : {u"loc_nasterii"_s, u"judet_nasterii"_s})
        if (!_v(e, k).isEmpty())
            loc.append(_v(e, k));
    Column s;
    s.add(_linie(st, u"Registru matricol vol."_s, reg));
    s.add(gol(2, st));
    s.add(_linie(st, u"Numele"_s, _v(e, u"nume"_s)));
    s.add(_linie(st, u"Prenumele"_s, _v(e, u"prenume"_s)));
    s.add(gol(2, st));
    s.add(_cnpBoxes(st, _v(e, u"cnp"_s)));
    s.add(gol(4, st));
    s.add(_linie(st, u"Prenumele părinților: Tata"_s, _v(e, u"nume_tata"_s)));
    s.add(_linie(st, QString(30, u' ') + u"Mama"_s, _v(e, u"nume_mama"_s)));
    s.add(_linie(st, u"Naționalitatea"_s, _v(e, u"nationalitatea"_s)));
    s.add(_linie(st, u"Data nașterii"_s, _v(e, u"data_nasterii"_s)));
    s.add(_linie(st, u"Locul nașterii"_s, loc.join(u", "_s)));
    s.add(Text(u"(localitatea, județul)"_s).size(st.s(7)).color(kGri).align(Align::Center));
    s.add(_linie(st, u"Înscris pe baza"_s, _v(e, u"inscris_pe_baza"_s)));
    s.add(gol(8, st));
    s.add(_linie(st, u"Transferat în clasa / de la"_s, _v(e, u"transfer_info"_s), 8.5));

    const QString clase = _v(e, u"elib_foaie_clase"_s);
    const QString unic = _v(e, u"nr_registru_unic"_s);
    Column d;
    d.add(_actEliberat(st, u"Eliberat Diploma de absolvire a învățământului gimnazial"_s, _v(e, u"elib_diploma_serie"_s),
                       _v(e, u"elib_diploma_nr"_s), _v(e, u"elib_diploma_data"_s)));
    d.add(_actEliberat(st, u"Eliberat foaia matricolă pentru clasele "_s + (clase.isEmpty() ? QString(6, QChar(0x2026)) : clase),
                       QString(), _v(e, u"elib_foaie_nr"_s), _v(e, u"elib_foaie_data"_s), true));
    d.add(_actEliberat(st, u"Eliberat duplicat al "_s + QString(12, QChar(0x2026)), _v(e, u"elib_dupl_serie"_s),
                       _v(e, u"elib_dupl_nr"_s), _v(e, u"elib_dupl_data"_s)));
    d.add(gol(4, st));
    d.add(Text(u"x) Nr. din Registrul unic de eliberare a actelor de studii"_s + (unic.isEmpty() ? QString() : u": "_s + unic))
              .size(st.s(7)));
    d.add(gol(6, st));
    d.add(Text(u"M E N Ț I U N I"_s).size(st.s(9)).bold().align(Align::Center));
    d.add(Text(u"(premii, olimpiade/concursuri, sancțiuni, amânări, transferări, reluări studii etc.)"_s)
              .size(st.s(7))
              .align(Align::Center));
    d.add(gol(3, st));
    d.add(Text(_v(e, u"mentiuni"_s)).size(st.s(8)));
    Row r({Node(s).flex(50), HSpace(10), Node(Box(d).border(0.7, Qt::black).padding(7)).flex(50)});
    r.crossAlign(CrossAlign::Start);
    return r;
}

bool randBold(const QJsonObject &r)
{
    const QString d = json::textForm(r.value(u"disc"_s)).toUpper();
    return d.contains(u"MEDIA GENERAL"_s) || d == u"PURTAREA"_s;
}

QList<QJsonObject> randuriRezultate(const QString &json)
{
    QList<QJsonObject> out;
    if (json.isEmpty())
        return out;
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (!d.isObject())
        return out;
    const QJsonValue disc = d.object().value(u"discipline"_s);
    if (!disc.isArray())
        return out;
    const QJsonArray a = disc.toArray();
    for (const QJsonValue &v : a) {
        if (!v.isObject())
            return {};
        out.append(v.toObject());
    }
    return out;
}

Node _paginaImpara(const QJsonObject &e, const Stil &st)
{
    QList<QJsonObject> randuri = randuriRezultate(_v(e, u"note_anuale_json"_s));
    while (randuri.size() < 20)
        randuri.append(QJsonObject());
    const QStringList clase{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s};
    QList<TableColumn> coloane{TableColumn::flex(3.2)};
    for (int i = 0; i < 8; ++i)
        coloane.append(TableColumn::flex(0.85));
    coloane.append(TableColumn::flex(1.0));
    Table t(coloane);
    t.grid(GridStyle::Full, 0.6).cellPadding(0).verticalAlign(VAlign::Middle);
    QList<Cell> cap{_celTab(st, u"DISCIPLINELE DE ÎNVĂȚĂMÂNT"_s, 8, true)};
    for (const QString &c : {u"I"_s, u"a II-a"_s, u"a III-a"_s, u"a IV-a"_s, u"a V-a"_s, u"a VI-a"_s, u"a VII-a"_s, u"a VIII-a"_s})
        cap.append(_celTab(st, c, 7, true));
    cap.append(_celTab(st, u"Examene de diferență"_s, 6.5, true));
    t.row(cap);
    for (const QJsonObject &r : randuri) {
        const QString disc = json::textForm(r.value(u"disc"_s));
        QList<Cell> rand{_celTab(st, disc.isEmpty() ? u" "_s : disc, 8, randBold(r), true)};
        for (const QString &c : clase)
            rand.append(_celTab(st, json::textForm(r.value(c)), 8));
        rand.append(_celTab(st, json::textForm(r.value(u"dif"_s)), 8));
        t.row(rand);
    }
    for (const QString &semnatura : {u"SECRETAR,"_s, u"DIRECTOR,\nL.S."_s}) {
        QList<Cell> rand{_celTab(st, semnatura, 8, true, true)};
        for (int i = 0; i < 9; ++i)
            rand.append(_celTab(st, u" "_s, 8));
        t.row(rand);
    }
    Column c;
    c.add(Row({Node(Text(_v(e, u"nume"_s) + u' ' + _v(e, u"prenume"_s)).size(st.s(10)).bold()).flex(1),
               Text(u"CNP "_s + _v(e, u"cnp"_s)).size(st.s(8))})
              .crossAlign(CrossAlign::Center));
    c.add(gol(4, st));
    c.add(Box(Column({_linie(st, u"TRANSFERAT ÎN CLASA a "_s + QString(3, QChar(0x2026)) + u" - a DE LA"_s,
                             _v(e, u"transfer_info"_s), 8),
                      gol(2, st),
                      Text(u"Clasele I–IV: calificative anuale (FB / B / S / I) · Clasele V–VIII: medii anuale"_s)
                          .size(st.s(7))
                          .color(kGri)}))
              .border(0.7, Qt::black)
              .padding(5));
    c.add(gol(4, st));
    c.add(t);
    return c;
}

qreal inaltime(const Fonts &fonturi, const Node &n, qreal latime)
{
    Document d;
    d.setFonts(fonturi);
    d.addFlow(PageSetup{QSizeF(latime, 100000), QMarginsF(0, 0, 0, 0)}).add(Box(n).tag(u"masura"_s));
    const QList<PlacedItem> l = d.layout(Document::Record::Items).tagged(u"masura"_s);
    return l.isEmpty() ? 0 : l.first().rect.height();
}

} // namespace

QByteArray RegistruGimnazialPdfService::documentPdf(const QMap<QString, QString> &dateUnitate,
                                                    const QList<QJsonObject> &elevi, QStringList *eleviTaiati)
{
    const Fonts fonturi = Fonts::roboto();
    Document doc;
    doc.setTitle(u"Registru matricol primar și gimnazial"_s);
    doc.setFonts(fonturi);
    const PageSetup coperta{QSizeF(kA4Width, kA4Height), QMarginsF(28, 26, 28, 26)};
    FixedPage &prima = doc.addFixedPage(coperta);
    const Node cop = _coperta(dateUnitate);
    const qreal hc = inaltime(fonturi, cop, 330);
    prima.place((kA4Width - 330) / 2 / kPointsPerMm, (kA4Height - hc) / 2 / kPointsPerMm, cop, 330 / kPointsPerMm);

    const qreal latime = kA4Width - kMarginiElev.left() - kMarginiElev.right();
    const Node footerProba = Text(u"0"_s).size(9);
    const qreal corp = kA4Height - kMarginiElev.top() - kMarginiElev.bottom() - 4 - inaltime(fonturi, footerProba, latime);
    int k = 0;
    for (const QJsonObject &e : elevi) {
        ++k;
        bool taiat = false;
        const auto pagina = [&](Node (*constructor)(const QJsonObject &, const Stil &), int numar) {
            Node continut;
            bool incape = false;
            for (qreal f : kScale) {
                continut = constructor(e, Stil{f});
                if (inaltime(fonturi, continut, latime) <= corp) {
                    incape = true;
                    break;
                }
            }
            taiat = taiat || !incape;
            FixedPage &p = doc.addFixedPage(PageSetup{QSizeF(kA4Width, kA4Height), kMarginiElev});
            p.place(kMarginiElev.left() / kPointsPerMm, kMarginiElev.top() / kPointsPerMm,
                    Column({Box(continut).height(corp).clip(), VSpace(4),
                            Text(QString::number(numar)).size(9).align(Align::Center)}),
                    latime / kPointsPerMm);
        };
        pagina(_paginaPara, 2 * k);
        pagina(_paginaImpara, 2 * k + 1);
        if (taiat && eleviTaiati)
            eleviTaiati->append(QString(_v(e, u"nume"_s) + u' ' + _v(e, u"prenume"_s)).trimmed());
    }
    return doc.toPdf();
}

RezultatRegistru RegistruGimnazialPdfService::genereaza(const QMap<QString, QString> &dateUnitate,
                                                        const QList<QJsonObject> &elevi, const QString &numeFisier)
{
    RezultatRegistru r;
    const QByteArray bytes = documentPdf(dateUnitate, elevi, &r.eleviTaiati);
    const QString nume = platform::safeServerFileName(numeFisier, u"Registru_matricol.pdf"_s);
    r.fisier = QDir(platform::personalDocumentFolder(platform::PersonalFolder::Downloads)).filePath(nume);
    QSaveFile f(r.fisier);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw AppError(u"Fișierul PDF nu a putut fi scris: %1"_s.arg(r.fisier));
    return r;
}
