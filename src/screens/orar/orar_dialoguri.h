#pragma once

#include "core/orar/orar_actiuni.h"
#include "widgets/pagina_pdf.h"

#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
}

namespace orar_ui {

// The timetable dialogs' button (objectName, optional style and icon) and filled style.
QPushButton *butonDialogOrar(const QString &text, const QString &nume, QWidget *parent, const QString &stil = {},
                             const QString &icon = {});
extern const QString kStilPlin;
// A body that scrolls vertically inside a dialog, `latime` wide; an icon beside a text.
QVBoxLayout *corpDerulant(QDialog *d, QVBoxLayout *l, int latime);
QWidget *randIconText(const QString &icon, QRgb culoare, const QString &text, QWidget *parent, const QString &stil = {});

// The generation checklist: the server's conditions, the complete-from-plan box (it
// writes the screen's flag through `seteazaFlag`) and the go button, enabled only when
// nothing blocks and the unit has classes.
class DialogChecklist final : public QDialog
{
    Q_OBJECT
public:
    DialogChecklist(const QList<QJsonObject> &conditii, bool toate, bool flag, int nrClase,
                    std::function<void(bool)> seteazaFlag, QWidget *parent);
    bool programScoala = false;   // closed through "Programul școlii…"

private:
    void _redeseneaza();
    QList<QJsonObject> m_conditii;
    bool m_flag;
    int m_nrClase;
    std::function<void(bool)> m_seteazaFlag;
    QLabel *m_mesaj = nullptr;
    QPushButton *m_genereaza = nullptr;
};

// One validation reply: the total, the discipline table and the warnings.
class DialogValidare final : public QDialog
{
    Q_OBJECT
public:
    DialogValidare(const QJsonObject &raspuns, QWidget *parent);
};

// A list of lines under a title, to copy or save as a report; stays open for both.
class DialogAvertismente final : public QDialog
{
    Q_OBJECT
public:
    DialogAvertismente(const QString &titlu, const QStringList &linii, QWidget *parent);
Q_SIGNALS:
    void copiaza();
    void salveazaPdf();
};

// The teacher conflicts of the overview's last redraw, one line each, scrolling.
class DialogConflicte final : public QDialog
{
    Q_OBJECT
public:
    DialogConflicte(const QStringList &linii, QWidget *parent);
};

// Which classes the overview shows: "Toate", "Niciuna", one tick per proposal and the count;
// every change goes to the screen at once (`ascunseSchimbate`), "Gata" closes.
class DialogClaseAfisate final : public QDialog
{
    Q_OBJECT
public:
    DialogClaseAfisate(const QList<QJsonObject> &propuneri, const QSet<int> &ascunse, QWidget *parent);
    const QSet<int> &ascunse() const { return m_ascunse; }

Q_SIGNALS:
    void ascunseSchimbate(const QSet<int> &ascunse);

private:
    void _arata();
    void _numara();
    void _schimba(QSet<int> ascunse);
    QList<QJsonObject> m_propuneri;
    QSet<int> m_ascunse;
    kit::ListaCarduri *m_lista = nullptr;
    QLabel *m_numar = nullptr;
};

// Who gets the timetable by e-mail; `mod` is "toti" or "modificati" when the user sends.
// With a sending handed over, it runs with the dialog open: a failure (it throws) shows
// inside and keeps the dialog, a success accepts it.
class DialogEmail final : public QDialog
{
    Q_OBJECT
public:
    DialogEmail(const QList<QJsonObject> &profesori, QWidget *parent);
    // The mode chosen ("toti" or "modificati"); the dialog closes with it and the screen sends.
    QString mod;

private:
    void _trimite(const QString &ales);
};

// The school programme: entries per building and shift, the classes' building and shift
// and the printed book's four settings; every key of the reply travels back.
class ProgramScoalaDialog final : public QDialog
{
    Q_OBJECT
public:
    ProgramScoalaDialog(int idAnScolar, const QJsonObject &raspuns, QWidget *parent);
    const orar::StareProgram &stare() const { return m_stare; }
    void _salveaza();

private:
    void _redeseneaza();
    // The classes' rows, refilled in place: a change of one class keeps the list where it was.
    void _umpleClase();
    QWidget *_numCamp(int index, const QString &cheie, const QString &eticheta, bool goalPermis = false);
    // The texts typed that are no whole number, by "entry/key", after entry `sters` is gone.
    void _mutaTastate(int sters);
    int m_idAn;
    orar::StareProgram m_stare;
    QHash<QString, QString> m_tastate;
    bool m_salvare = false;
    QVBoxLayout *m_corp = nullptr;
    QWidget *m_clase = nullptr;
    QPushButton *m_renunt = nullptr;
    QPushButton *m_salveazaBtn = nullptr;
};

// The options of the official unit timetable.
class DialogOrarUnitate final : public QDialog
{
    Q_OBJECT
public:
    struct Valori
    {
        QString nrInregistrare, dataInregistrare, valabil, avizCa, director, intocmit;
        bool listaCadre = true;
        bool colorat = true;
    };
    DialogOrarUnitate(const Valori &initiale, bool faraAntet, QWidget *parent);
    Valori valori() const;
};

// The informative timetable's question.
class DialogOrarInformativ final : public QDialog
{
    Q_OBJECT
public:
    explicit DialogOrarInformativ(QWidget *parent);
};

// A page over the timetable screen: the document's pages and one button that saves them
// into Documents/Orare and opens the file.
class PdfPreviewScreen final : public kit::PaginaPdf
{
    Q_OBJECT
public:
    PdfPreviewScreen(const QString &titlu, const QByteArray &pdf, const QString &numeFisier, QWidget *parent);
    void _saveAndOpen();
    const QString &numeFisier() const { return m_numeFisier; }
Q_SIGNALS:
    void mesaj(const QString &text, bool eroare);

private:
    QByteArray m_pdf;
    QString m_numeFisier;
};

} // namespace orar_ui
