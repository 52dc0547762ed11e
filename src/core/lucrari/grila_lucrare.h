#pragma once

#include "core/lucrari/structura_lucrare.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QValidator>

#include <optional>

// The rules of a school's fill grid that need no window: the cells' kinds, checks and input
// filters, the date cell's start date, the rows' keys, the check before saving, the export
// and the keyboard's moves between cells.
namespace lucrari {

// The school list's lock: true, 1, "1", or a text reading "true" in any case.
bool esteBlocatScoala(const QJsonValue &blocat);

enum class TipColoanaGrila { text, numeric, cnp, data, lista, contBancar };

struct TipColoanaExt
{
    // The type key lower-cased and compared whole; anything unknown is `text`.
    static TipColoanaGrila fromString(const QString &cheie);
};

// Each check gives nothing for a valid (or empty) text, else its message.
struct Validator
{
    static std::optional<QString> iban(const QString &text);
    static std::optional<QString> cnp(const QString &text);
    static std::optional<QString> numeric(const QString &text);
    // The text cell's check for its kind; the kinds without one pass everything.
    static std::optional<QString> pentru(TipColoanaGrila tip, const QString &text);
};

// Turns the new text into capitals; the caret stays where it was.
class UpperCaseFormatter : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

// A text cell's input filter: characters outside the kind's set are dropped and the text is
// cut at its limit, typed or pasted; an account number is then put in capitals.
class FiltruCelula : public QValidator
{
public:
    explicit FiltruCelula(TipColoanaGrila tip, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    // The filtered text alone (the caret ignored).
    static QString filtreaza(TipColoanaGrila tip, const QString &text);

private:
    TipColoanaGrila m_tip;
};

// The picker's range; a start date outside it opens at the nearest end.
inline const QDate kDataMinimaGrila{1900, 1, 1};
inline const QDate kDataMaximaGrila{2100, 1, 1};
// Today, unless the text is three integers split by ".": day, month, year, an overflowing
// day or month carried into the next month or year (31.02.2024 is 2 March 2024).
QDate dataDeStart(const QString &text, const QDate &azi);
QString textData(const QDate &data);

// A row of the server with "d" + digits renamed to "D" + the same digits; other keys kept.
QJsonObject redenumesteChei(const QJsonObject &rand);
// The cell's key of a column.
QString cheieCelula(const ColoanaScoala &coloana);

// "Rândul n, "caption": message" for every failed cell, rows first, then columns.
QStringList validateAll(const QList<ColoanaScoala> &coloane, const QList<QJsonObject> &randuri);

// The proposed export name: the title (50 characters at most) with everything outside
// A-Z a-z 0-9 _ as "_", then "_yyyyMMdd_HHmm.xlsx".
QString numeFisierExport(const QString &titlu, const QDateTime &acum);
// ".xlsx" added when the path does not end with it in any case.
QString cuExtensieXlsx(const QString &cale);
// The first folder of `foldere` that exists or can be made, with the name, in the system's
// separators; empty when none.
QString caleRezerva(const QStringList &foldere, const QString &nume);
// The workbook: one "Sheet1", bold captions, every cell as text.
QByteArray xlsxGrila(const QList<ColoanaScoala> &coloane, const QList<QJsonObject> &randuri);

// Where the keyboard goes in the grid. Columns are indices into the work's columns; a list
// column takes no focus. A column of -1 means the grid itself holds the focus.
class NavigareGrila
{
public:
    void setColoane(const QList<ColoanaScoala> &coloane);
    void setNrRanduri(int n) { m_nrRanduri = n; }
    int nrRanduri() const { return m_nrRanduri; }

    std::optional<int> selectat;
    std::optional<int> coloanaCurenta;

    struct Mutare
    {
        bool tratat = false;
        bool autoSalvare = false;
        int rand = -1;
        int coloana = -1;
    };
    // An up or down arrow: the target row selected, with an automatic save; other keys, the
    // first row going up and the last going down are not handled.
    Mutare sageata(bool jos);
    // Enter completed the cell (r, c).
    Mutare urmatoareaCelula(int r, int c);
    // A tap or a change in row r: true when the selection moves (an automatic save).
    bool selecteaza(int r);
    // The first focusable cell at or right of the current column, else the row's first; -1.
    int coloanaFocus() const;
    int primaFocalizabila() const;
    // The selection after the selected row was removed.
    void dupaStergere();

private:
    QList<bool> m_focalizabile;
    int m_nrRanduri = 0;
};

} // namespace lucrari
