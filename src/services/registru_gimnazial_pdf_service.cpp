#include "services/registru_gimnazial_pdf_service.h"

#include "platform/pdf/pdf_document.h"
#include "services/registru_volum.h"

using namespace Qt::StringLiterals;
using namespace pdf;
using namespace registru_volum;

namespace {

Node _coperta(const QMap<QString, QString> &u)
{
    return casetaCoperta(
        u, {VSpace(8), textCoperta(u"PENTRU ÎNVĂȚĂMÂNTUL PRIMAR ȘI GIMNAZIAL"_s, 11), VSpace(3),
            textCoperta(u"(clasa pregătitoare – clasa a VIII-a)"_s, 10), VSpace(10),
            textCoperta(u"VOLUMUL "_s + puncte(6), 13, true), VSpace(6),
            textCoperta(u"Anii școlari: "_s + puncte(12), 10), VSpace(26),
            Text(u"* La clasele I–IV se consemnează calificativele anuale (FB/B/S/I); la clasele V–VIII, mediile anuale. Clasa pregătitoare se consemnează la mențiuni, fără calificative."_s)
                .size(8)});
}

// Two equal halves: identity and transfer on the left, issued papers in a frame on the right. The
// order of the additions is the printed order, so the diploma stands above what acteSiMentiuni
// adds to the same column.
Node _paginaPara(const QJsonObject &e, const Stil &st)
{
    Column s;
    identitate(s, e, st);
    s.add(gol(8, st));
    s.add(_linie(st, u"Transferat în clasa / de la"_s, _v(e, u"transfer_info"_s), 8.5));

    Column d;
    d.add(_actEliberat(st, u"Eliberat Diploma de absolvire a învățământului gimnazial"_s, _v(e, u"elib_diploma_serie"_s),
                       _v(e, u"elib_diploma_nr"_s), _v(e, u"elib_diploma_data"_s)));
    acteSiMentiuni(d, e, st);
    Row r({Node(s).flex(50), HSpace(10), Node(Box(d).border(0.7, Qt::black).padding(7)).flex(50)});
    r.crossAlign(CrossAlign::Start);
    return r;
}

Node _paginaImpara(const QJsonObject &e, const Stil &st)
{
    // The two text lists run in parallel, eight entries each: "a V-a" and "5" both stand fifth. A
    // change to one needs the same change in the other. Being static, they are built once and
    // shared by all pages.
    static const ColoaneRezultate kColoane{
        {u"I"_s, u"a II-a"_s, u"a III-a"_s, u"a IV-a"_s, u"a V-a"_s, u"a VI-a"_s, u"a VII-a"_s, u"a VIII-a"_s},
        {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s},
        3.2, 0.85, 1.0, 7, 6.5, 20};
    const Node transfer =
        Box(Column({_linie(st, u"TRANSFERAT ÎN CLASA a "_s + puncte(3) + u" - a DE LA"_s, _v(e, u"transfer_info"_s), 8),
                    gol(2, st),
                    Text(u"Clasele I–IV: calificative anuale (FB / B / S / I) · Clasele V–VIII: medii anuale"_s)
                        .size(st.s(7))
                        .color(QColor::fromRgba(0xFF616161))}))
            .border(0.7, Qt::black)
            .padding(5);
    return paginaRezultate(e, st, transfer, kColoane);
}

} // namespace

// Both page functions must keep the same parameters, as they are passed on by name. `eleviTaiati`
// is handed through untouched.
QByteArray RegistruGimnazialPdfService::documentPdf(const QMap<QString, QString> &dateUnitate,
                                                    const QList<QJsonObject> &elevi, QStringList *eleviTaiati)
{
    return documentVolum(u"Registru matricol primar și gimnazial"_s, _coperta(dateUnitate), elevi, _paginaPara,
                         _paginaImpara, eleviTaiati);
}

RezultatRegistru RegistruGimnazialPdfService::genereaza(const QMap<QString, QString> &dateUnitate, const QList<QJsonObject> &elevi,
                                                        const QString &numeFisier)
{
    // The namespace must be written out: inside this member a plain genereaza would find the
    // class's own method. documentPdf is passed as the function that builds the bytes.
    return registru_volum::genereaza(documentPdf, dateUnitate, elevi, numeFisier);
}
