#pragma once

#include "foundation/api_errors.h"
#include "core/diriginte/diriginte_reguli.h"
#include "widgets/snack_bar.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QDialog;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
struct RandCard;
} // namespace kit

// What the form tutor's tabs share: the pupil's title row, the class selector, the figure
// chip, and the frame of a tab (loading, error with retry, content; F5 reloads).
namespace diriginte_ui {

inline const QColor kVerde{0x38, 0x8E, 0x3C};
inline const QColor kPortocaliu{0xEF, 0x6C, 0x00};
inline const QColor kRosu{0xD3, 0x2F, 0x2F};
QColor culoare(diriginte::Ton ton);

// The name (grey when the pupil has left), the "ieșit din clasă" tag and the class tag.
QWidget *titluElev(const QString &nume, const QJsonObject &elev, QWidget *parent);

inline QList<QJsonObject> claseDin(const QJsonValue &valoare) { return diriginte::claseDin(valoare); }
inline int idOf(const QJsonObject &clasa) { return diriginte::idOf(clasa); }
// The band with the drop-down of the simultaneous classes; nullptr for fewer than two.
QWidget *selectorClasa(const QList<QJsonObject> &clase, std::optional<int> selectat,
                       std::function<void(int)> laAlegere, QWidget *parent);

// A pill "icon label: value" tinted with `culoare`.
QWidget *statChip(const QString &icon, const QString &eticheta, const QString &valoare, const QColor &culoare,
                  QWidget *parent);


// A tab whose issue has not landed yet.
QWidget *paginaInLucru(const QString &titlu, QWidget *parent);

// A round badge with an icon, on `fond`.
QLabel *insigna(const QString &icon, const QColor &fond, QWidget *parent, int marime = 36);
QToolButton *butonReincarca(QWidget *parent);
// The bold title of a tab's dialog, as plain text.
QLabel *titluDialog(const QString &text, QWidget *parent, int puncte = 13);
// "Anulează" (no) and "Salvează" (yes) at the foot of a dialog, made once its fields are
// filled: a changed form asks before Esc or the close box drop it.
void butoaneDialog(QDialog *dialog, QBoxLayout *layout);

// The frame of a form tutor's tab: a page while loading, the error view with "Reîncearcă",
// and the content page the tab fills. Each load takes a request number; a reply of an
// older load, or one that comes after the tab is gone, is dropped.
class TabDiriginte : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabDiriginte)
public:
    explicit TabDiriginte(QWidget *parent = nullptr);

    // Starts a load without waiting (the refresh button, F5, "Reîncearcă", after a save).
    void reincarca();
    bool seIncarca() const { return m_incarca; }
    const std::optional<diriginte::Mesaj> &ultimulMesaj() const { return m_ultimulMesaj; }

Q_SIGNALS:
    // A load ended and its result is shown (tests wait for it).
    void incarcat();
    void mesajAfisat(const QString &text);

protected:
    virtual QCoro::Task<> _load() = 0;

    quint64 incepeIncarcarea();
    bool esteCurenta(quint64 cerere) const { return cerere == m_cerere; }
    void arataEroare(const QString &text);
    // One read of the load `cerere`: its reply while that load is the newest and the tab lives,
    // else nothing; a failure is shown on the error page, in `textEroare`'s words when given.
    template<typename T>
    QCoro::Task<std::optional<T>> citesteCurent(quint64 cerere, QCoro::Task<T> citire,
                                                std::function<QString(const std::exception &)> textEroare = {});
    // The content page, emptied; the tab fills `continut()`.
    void arataContinut();
    // The content page as the tab left it.
    void arataContinutPastrat();
    QVBoxLayout *continut() const { return m_continut; }
    QWidget *paginaContinut() const;
    // A snack bar in the tone's colour, for its time; a written file's notice carries the way
    // to its folder (kit::actiuneArataInFolder).
    void arataMesaj(const diriginte::Mesaj &mesaj, const kit::SnackBar::Actiune &actiune = {});
    // The error page's icon, for a tab whose error shows another.
    void pictogramaEroare(const QString &icon, const QColor &culoare, int marime, int margine = -1);

private:
    QStackedWidget *m_stack = nullptr;
    QLabel *m_textEroare = nullptr;
    QVBoxLayout *m_continut = nullptr;
    quint64 m_cerere = 0;
    bool m_incarca = false;
    std::optional<diriginte::Mesaj> m_ultimulMesaj;
};

template<typename T>
QCoro::Task<std::optional<T>> TabDiriginte::citesteCurent(quint64 cerere, QCoro::Task<T> citire,
                                                         std::function<QString(const std::exception &)> textEroare)
{
    QPointer<TabDiriginte> self(this);
    std::optional<T> raspuns;
    try {
        raspuns = co_await std::move(citire);
    } catch (const std::exception &e) {
        if (self && esteCurenta(cerere))
            arataEroare(textEroare ? textEroare(e) : mesajEroare(e));
        co_return std::nullopt;
    }
    if (!self || !esteCurenta(cerere))
        co_return std::nullopt;
    co_return raspuns;
}

// A tab that lists the class's pupils from one read: "Nu există date" when there are none,
// else a header over one row per pupil in the server's order. A row opens its pupil's form.
class TabListaElevi : public TabDiriginte
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabListaElevi)
public:
    explicit TabListaElevi(QWidget *parent = nullptr);

    const QList<QJsonObject> &elevi() const { return m_elevi; }
    kit::ListaCarduri *lista() const { return m_lista; }
    // Opens the pupil's form.
    virtual void editeaza(const QJsonObject &elev) = 0;

protected:
    QCoro::Task<> _load() override;
    virtual QCoro::Task<QList<QJsonObject>> _citeste() = 0;
    // The text of a failed read; the failure's own by default.
    virtual QString _textEroare(const std::exception &e) const;
    virtual QString _textGol() const { return QStringLiteral("Nu există date"); }
    // The band above the list; nullptr for none.
    virtual QWidget *_antet(QWidget *parent) = 0;
    virtual kit::RandCard _rand(const QJsonObject &elev) const = 0;
    // The rows of `elevi()` in order, `_rand` of each; made before `_antet`, so that a tab
    // may count in its header what it worked out for the rows.
    virtual QList<kit::RandCard> _randuri();

    // Opens the dialog and, when it is confirmed, saves the body `corp` reads from it.
    void editeazaCu(QDialog *dialog, std::function<diriginte::CorpOrdonat()> corp,
                    std::function<QCoro::Task<QString>(diriginte::CorpOrdonat)> scriere, int msEroare = 4000);

    // Saves and, when it went through, shows the text in green and reloads; a failure shows
    // its text in red for `msEroare` and leaves the list as it was.
    QCoro::Task<> _salveaza(std::function<QCoro::Task<QString>()> scriere, int msEroare = 4000);

private:
    void _deseneaza();
    QCoro::Task<> _editeazaCu(QDialog *dialog, std::function<diriginte::CorpOrdonat()> corp,
                              std::function<QCoro::Task<QString>(diriginte::CorpOrdonat)> scriere, int msEroare);

    QList<QJsonObject> m_elevi;
    QVBoxLayout *m_antet = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
};

// A pupil's row: the badge's icon in its colour, the name (grey when the pupil has left) with
// the "ieșit din clasă" chip and the class tag, the lines one under the other, and the pencil.
kit::RandCard randElev(const QString &icon, const QColor &culoare, const QString &nume, const QJsonObject &elev,
                       const QStringList &linii);
QLabel *linieMica(const QString &text, QWidget *parent, const QString &nume = {}, int puncte = 9);
// The "filled / all" header with its progress bar.
QWidget *antetCompletare(const QString &icon, const QString &text, int completate, int toate, QWidget *parent,
                         std::function<void()> laReincarcare);

} // namespace diriginte_ui
