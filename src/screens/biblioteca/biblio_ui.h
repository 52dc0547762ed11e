#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// What the library's circulation tabs share: their messages and the search sheet with its
// two pickers (titles and readers).
namespace biblio_ui {

// A message in the circulation's colours; a failure's text loses its first "Exception: ".
void _snack(QWidget *host, const QString &text, QRgb fond);
// The failure of a caught exception, in red.
void snackEroare(QWidget *host, const std::exception_ptr &eroare, QRgb rosu);

// The question before a delete; its proceeding button is red.
struct IntrebareStergere
{
    QString nume;
    QString titlu;
    QString text;
    QString da;
    QString nu;
};
// A delete once confirmed: the request, then the screen's reload; a failure of either told in
// `rosu` while the screen lives.
QCoro::Task<> stergeConfirmat(QWidget *ecran, IntrebareStergere intrebare, std::function<QCoro::Task<>()> sterge,
                              std::function<QCoro::Task<>()> reincarca, QRgb rosu);

using CautareFn = std::function<QCoro::Task<QList<QJsonObject>>(QString)>;
using EtichetaFn = std::function<QString(const QJsonObject &)>;

// The search sheet: a field, a results list; a search 350 ms after the last keystroke, at
// once on Enter or the arrow; a failed search only empties the results.
class FoaieCautareBiblio final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FoaieCautareBiblio)
public:
    static constexpr int kIntarziere = 350;

    FoaieCautareBiblio(CautareFn cauta, EtichetaFn eticheta, const QString &hint, const QString &titlu,
                       QWidget *parent);

    void doSearch();
    bool cautareProgramata() const { return m_timer.isActive(); }
    bool ocupat() const { return m_ocupat; }
    const QList<QJsonObject> &rezultate() const { return m_rezultate; }
    std::optional<QJsonObject> ales() const { return m_ales; }
    void alege(int rand);

private:
    void _laText(const QString &text);
    void _porneste(QString text);
    QCoro::Task<> _cauta(QString text);
    void _arata();

    CautareFn m_cauta;
    EtichetaFn m_eticheta;
    QLineEdit *m_camp = nullptr;
    QListWidget *m_lista = nullptr;
    QLabel *m_gol = nullptr;
    QProgressBar *m_progres = nullptr;
    QTimer m_timer;
    QList<QJsonObject> m_rezultate;
    std::optional<QJsonObject> m_ales;
    bool m_ocupat = false;
    int m_cerere = 0;
};

QCoro::Task<std::optional<QJsonObject>> _pickFromSearch(QWidget *parent, CautareFn cauta, EtichetaFn eticheta,
                                                        QString hint, QString titlu);
QCoro::Task<std::optional<QJsonObject>> pickTitlu(QWidget *parent, ApiBiblioteca &api);
QCoro::Task<std::optional<QJsonObject>> pickClient(QWidget *parent, ApiBiblioteca &api);

// Shows a rebuilt list's rows at once rather than one event-loop pass later.
void arataRanduri(QLayout *lista);

// A light grey, centred line for an empty list.
QLabel *textGol(const QString &text, QWidget *parent);

// A switch on its own line, led by the words naming what it turns; added to `in`.
QCheckBox *comutatorCuText(const QString &text, const QString &nume, QBoxLayout *in, QWidget *parent);

// The library screens' flat icon button.
QToolButton *butonIcon(const QString &icon, const QColor &culoare, const QString &tooltip, const QString &nume,
                       int marime, QWidget *parent);

// A library screen's frame: the page background, its bar with `titlu`, and a scrolling
// column centred at most `latime` wide; `scroll` is in `radacina` unless `cuScroll` is off.
struct PaginaBiblio
{
    QVBoxLayout *radacina;
    QScrollArea *scroll;
    QWidget *coloana;
    QVBoxLayout *continut;
};
PaginaBiblio paginaCentrata(QWidget *ecran, const QString &nume, const QString &titlu, int latime,
                            bool cuScroll = true);

} // namespace biblio_ui
