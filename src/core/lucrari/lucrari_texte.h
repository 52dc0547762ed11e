#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The small rules that every screen of the inspectorate's works shares: flags, folding,
// server dates, file names and the state of a work.
namespace lucrari {

// The message strips' colours: done, failed, a step that must come first; the states'.
inline const QColor kVerde{0x2E, 0x7D, 0x32};
inline const QColor kRosu{0xB7, 0x1C, 0x1C};
inline const QColor kPortocaliu{0xE6, 0x51, 0x00};
inline const QColor kMov{0x6A, 0x1B, 0x9A};
inline const QColor kGriAlbastru{0x60, 0x7D, 0x8B};

inline constexpr int kMaxColoane = 150;
inline constexpr int kMaxDescriere = 145;
inline constexpr int kMaxDenumire = 245;

// A flag of the works counts only when it is the number 1 (a text "1" does not).
bool esteUnu(const QJsonValue &valoare);
// An integer of a record: a number, truncated; anything else 0.
int intLucrare(const QJsonValue &valoare);

QString _doi(int n);
// Lower case, ă â î ș ş ț ţ as a a i s s t t, white space made one blank, trimmed.
QString _fara(const QString &text);
QString _fara(const QJsonValue &valoare);
// dd.MM.yyyy, with " HH:mm" when `ora`; the empty text for what is not a date and time.
QString _dataOra(const QJsonValue &valoare, bool ora = true);
// A file-name part of a-z, 0-9 and "_" only, at most 60 characters.
QString _numeFisier(const QString &text);

struct StareLucrare
{
    enum class Tip { Arhivata, Ciorna, Blocata, Deschisa };
    Tip tip;
    QString eticheta;
    QColor culoare;
    QString pictograma; // a Material Icons name
};
StareLucrare _stare(const QJsonObject &lucrare);
// Visible, locked, not archived, and at least one unit has sent data.
bool _deArhivat(const QJsonObject &lucrare);

// The works whose folded name holds the folded search as one piece; all when it is empty.
QList<QJsonObject> filtreazaLucrari(const QList<QJsonObject> &lucrari, const QString &cautare);
// The record's message with its "\r\n" line ends as "\n".
QString mesajLucrare(const QJsonObject &lucrare);
// The name or the message typed differs from the record's, blanks at both ends apart.
bool textSchimbat(const QJsonObject &lucrare, const QString &nume, const QString &mesaj);
// A new work's or a copy's starting name: the source's, with " (copie)" in its own year.
QString numeCopie(const QJsonObject &sursa, bool inAcelasiAn);
// The archive's size in KB, rounded up.
qint64 marimeKb(const QJsonObject &arhiva);
// The green message after archiving.
QString mesajArhivata(const QJsonObject &raspuns);
QString numeFisierArhiva(int idLucrare, const QString &titlu);

} // namespace lucrari
