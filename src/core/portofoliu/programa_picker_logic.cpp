/*
 * Reads a class level out of free text and builds the messages, labels and record that a syllabus
 * choice needs. The functions keep no state between calls and can be called in any order; their
 * static lists and patterns are built on first use and not changed after. The codes of niveluri()
 * are the shared vocabulary: _clasaDinText returns one of them or an empty string, and
 * afisareNivel turns one into display text.
 */
#include "core/portofoliu/programa_picker_logic.h"

#include "platform/system/document_names.h"

#include <QJsonValue>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace programa_picker {

// The position is the class number: index 0 is "P", 9 is "IX" and 13 is "XIII". _clasaDinText
// indexes by number, so inserting or reordering entries changes what it returns.
const QStringList &niveluri()
{
    static const QStringList lista{u"P"_s,   u"I"_s,  u"II"_s, u"III"_s, u"IV"_s,  u"V"_s,   u"VI"_s,
                                   u"VII"_s, u"VIII"_s, u"IX"_s, u"X"_s,   u"XI"_s, u"XII"_s, u"XIII"_s};
    return lista;
}

QString afisareNivel(const QString &nivel)
{
    return nivel == u"P"_s ? u"Pregătitoare"_s : nivel;
}

QString _clasaDinText(const QString &text)
{
    const QString t = text.toUpper();
    // Longer numerals first at each position, so that "XII" is not read as "XI".
    static const QStringList romane{u"XIII"_s, u"XII"_s, u"XI"_s, u"IX"_s, u"X"_s,  u"VIII"_s, u"VII"_s,
                                    u"VI"_s,   u"IV"_s,  u"V"_s,  u"III"_s, u"II"_s, u"I"_s};
    const auto litera = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    QString roman;
    for (qsizetype i = 0; i < t.size() && roman.isEmpty(); ++i) {
        // A numeral may not start inside a word, so the "I" of "MIXT" is not read as a class.
        if (i > 0 && litera(t.at(i - 1)))
            continue;
        for (const QString &r : romane) {
            if (!t.mid(i).startsWith(r))
                continue;
            const qsizetype dupa = i + r.size();
            // A match that runs on into another numeral letter is rejected: in "XIV" both "XI" and
            // "X" fail here, so nothing is read rather than a wrong class.
            if (dupa < t.size() && (t.at(dupa) == u'I' || t.at(dupa) == u'V' || t.at(dupa) == u'X'))
                continue;
            roman = r;
            break;
        }
    }
    static const QRegularExpression incepeCuCifra(u"^\\s*\\d"_s);
    // Text that opens with a digit is decided by its number first: "5 I" gives "V", while "a IX-a"
    // returns "IX" here.
    if (!roman.isEmpty() && !incepeCuCifra.match(t).hasMatch())
        return roman;
    static const QRegularExpression numar(u"(?<!\\d)(\\d+)(?!\\d)"_s);
    for (auto it = numar.globalMatch(t); it.hasNext();) {
        // A run of digits too long for an int converts to 0, which the range test then skips.
        const int n = it.next().captured(1).toInt();
        if (n >= 1 && n <= 13)
            return niveluri().at(n);
    }
    // The numeral set aside above still counts when no number from 1 to 13 was found, as in "25
    // I".
    if (!roman.isEmpty())
        return roman;
    static const QRegularExpression cp(u"\\bCP\\b"_s, QRegularExpression::UseUnicodePropertiesOption);
    if (t.contains(u"PREG"_s) || cp.match(t).hasMatch())
        return u"P"_s;
    return {};
}

QString faraPrefixExceptie(const QString &text)
{
    const qsizetype la = text.indexOf(u"Exception: "_s);
    if (la < 0)
        return text;
    return text.left(la) + text.mid(la + 11);
}

QString mesajCautareEsuata(const QString &textEsec)
{
    // "TransportError": the name our HTTP client's own failures carry when one reaches a
    // screen unworded.
    static const QStringList tehnice{u"JSON"_s, u"HTTP"_s,      u"timeout"_s,        u"rețea"_s,
                                     u"Exception"_s, u"null"_s, u"TransportError"_s};
    // Length alone makes a text technical from 171 characters on; a shorter one is shown unless it
    // holds one of the words.
    bool tehnic = textEsec.size() >= 171;
    for (const QString &cuvant : tehnice)
        tehnic = tehnic || textEsec.contains(cuvant, Qt::CaseInsensitive);
    return tehnic ? u"Lista programelor nu a putut fi adusă acum. Reîncearcă sau încarcă PDF-ul programei."_s
                  : textEsec;
}

QString mesajPdfPreaMare(qint64 octeti)
{
    return u"Fișierul e prea mare ("_s + QString::number(static_cast<double>(octeti) / 1048576.0, 'f', 1)
           + u" MB). Programa poate avea cel mult 12 MB."_s;
}

bool areePdf(const QJsonObject &programa)
{
    return !programa.value(u"url"_s).toString().isEmpty() || programa.value(u"are_pdf"_s).toBool();
}

QJsonObject inregistrareAleasa(const QJsonObject &programa, const std::optional<QString> &nota)
{
    QString eticheta = programa.value(u"eticheta"_s).toString();
    if (eticheta.isEmpty())
        eticheta = programa.value(u"titlu"_s).toString();
    QJsonObject ales{{u"programa_id"_s, programa.value(u"id"_s)},
                     {u"eticheta"_s, eticheta.isEmpty() ? u"Programa aleasă"_s : eticheta},
                     {u"act"_s, programa.value(u"act"_s).toString()},
                     {u"url"_s, programa.value(u"url"_s).toString()},
                     {u"are_pdf"_s, programa.value(u"are_pdf"_s).toBool()}};
    if (nota)
        ales.insert(u"mesaj"_s, *nota);
    return ales;
}

QString subtitluBiblioteca(const QJsonObject &rand)
{
    QStringList parti;
    for (const QString &cheie : {u"titlu"_s, u"act"_s}) {
        const QString text = rand.value(cheie).toString();
        if (!text.isEmpty())
            parti.append(text);
    }
    return parti.join(u" · "_s);
}

QString numeFisierPdf(const QString &numeServer)
{
    QString nume = numeServer.isEmpty() ? u"programa.pdf"_s : numeServer;
    // Kept as one name: a slash in a syllabus's title is no folder of ours.
    for (const QChar c : u"\\/:*?\"<>|")
        nume.replace(c, u'_');
    nume = platform::serverFileNameAsSent(nume, u"programa.pdf"_s);
    // The ending is tested after the name has been processed, so it holds whatever that call
    // returned.
    if (!nume.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        nume += u".pdf"_s;
    return nume;
}

} // namespace programa_picker
